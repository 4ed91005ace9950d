#pragma once
// Grades and kinds of gear. An item's grade follows from its index: five items per grade.
namespace clockout {

enum class WPType { WP_D = 0, WP_C, WP_B, WP_A, WP_S, WP_SS, WP_SSS };
enum class SHType { SH_D = 0, SH_C, SH_B, SH_A, SH_S, SH_SS, SH_SSS };
enum class PickType { pick_wp = 0, pick_sh = 1 };

inline constexpr int kGearItems = 35;
inline constexpr int kGrades = 7;
inline constexpr int kItemsPerGrade = 5;

// 0-4 D, 5-9 C, ... 30-34 SSS; -1 for an index outside the 35.
constexpr int GradeOfIndex(int k) { return k >= 0 && k < kGearItems ? k / kItemsPerGrade : -1; }
inline const char* GradeName(int g) {
  static const char* const names[kGrades] = {"D", "C", "B", "A", "S", "SS", "SSS"};
  return g >= 0 && g < kGrades ? names[g] : "?";
}
inline const char* KindName(PickType t) { return t == PickType::pick_wp ? "pick_wp" : "pick_sh"; }

}  // namespace clockout
