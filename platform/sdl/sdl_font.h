#pragma once
// Finding the Hangul font. Not fatal when absent: the caller shows the message and carries on.
#include <string>

namespace pf::sdl {

struct FontLookup {
  std::string file;   // the TTF to open; empty when none was found
  std::string error;  // why, and which package to install, when `file` is empty
  bool ok() const { return !file.empty(); }
};

// NanumGothic through fontconfig (the match must really be a Nanum family, not a substitute
// without Hangul), else the Debian package's usual path.
FontLookup FindKoreanFont();

inline constexpr const char* kNanumFallbackPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

}  // namespace pf::sdl
