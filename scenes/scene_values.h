#pragma once
// The scene values file (scenes/Play_01.toml): every tuning value a scene wires. Reads are typed
// and name what is wrong ("combat.attackRadius: expected a number") instead of guessing.
#include <toml++/toml.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace clockout {

// The most levels a scene may give a stage, an upgrade or the player level: loading rebuilds
// a level's values by growing them level by level, which stays quick up to here.
inline constexpr int kMostLevels = 100000;

class SceneValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SceneValues {
 public:
  // Parses the text; a syntax error throws SceneValueError with the file, line and column.
  SceneValues(std::string_view text, std::string source);
  // Loads "scenes/<scene>" through the resources.
  static SceneValues Load(pf::Resources& resources, const std::string& scene);

  // Dotted paths: "combat.attackRadius". Missing or mistyped values throw SceneValueError; so do
  // values outside their range, naming the file, the key, the value and the range.
  int Int(std::string_view path) const;
  int Int(std::string_view path, int lo, int hi) const;
  float Float(std::string_view path) const;  // a finite number; integers are accepted
  float Float(std::string_view path, float lo, float hi) const;
  float Positive(std::string_view path) const;     // above 0: speeds, times, radii, scales
  float NonNegative(std::string_view path) const;  // 0 or more
  pf::Vec3 Size(std::string_view path) const;      // [w, h] or [w, h, d], every part above 0
  int FontSize(std::string_view path) const;       // 1 to 512 pixels
  int Layer(std::string_view path) const;          // a physics layer, 0 to 31
  std::vector<int> Layers(std::string_view path) const;
  bool Bool(std::string_view path) const;
  std::string String(std::string_view path) const;
  pf::Color Color(std::string_view path) const;  // "#RRGGBB" or "#RRGGBBAA"
  pf::Vec3 Vec(std::string_view path) const;     // [x, y] or [x, y, z]
  std::vector<int> Ints(std::string_view path) const;
  std::vector<float> Floats(std::string_view path) const;
  std::vector<std::string> Strings(std::string_view path) const;
  bool Has(std::string_view path) const;
  // A sub-table (or an element of an array of tables: "rows[2]") as its own values.
  SceneValues Table(std::string_view path) const;
  size_t ArraySize(std::string_view path) const;

  const std::string& source() const { return source_; }

 private:
  SceneValues(toml::table t, std::string source) : table_(std::move(t)), source_(std::move(source)) {}
  toml::node_view<const toml::node> Node(std::string_view path) const;
  [[noreturn]] void Fail(std::string_view path, std::string_view what) const;
  [[noreturn]] void OutOfRange(std::string_view path, double value, std::string_view range) const;
  toml::table table_;
  std::string source_;
};

}  // namespace clockout
