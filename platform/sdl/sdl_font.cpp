/*
 * Looks for a font file in two steps: a fontconfig query, then one fixed path if the query yields
 * an empty string. A miss ends as a message in the result.
 */
#include "platform/sdl/sdl_font.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string_view>

namespace pf::sdl {
namespace {

bool IsNanumFamily(std::string_view family) {
  // A case-sensitive substring test, so "NanumGothic" and "NanumMyeongjo" both pass; the Hangul
  // spelling covers fonts listed under their Korean name.
  return family.find("Nanum") != std::string_view::npos || family.find("나눔") != std::string_view::npos;
}

std::string MatchWithFontconfig() {
  std::string file;
  FcConfig* cfg = FcInitLoadConfigAndFonts();
  if (!cfg) return file;
  if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("NanumGothic"))) {
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(cfg, pat, &res)) {
      // fontconfig always answers with something; a DejaVu stand-in would draw Hangul as boxes.
      bool nanum = false;
      FcChar8* s = nullptr;
      // A font may carry several family names, often one per language; the loop ends when index i
      // has no value.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (IsNanumFamily(reinterpret_cast<const char*>(s))) nanum = true;
      std::error_code ec;
      if (nanum && FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch &&
          std::filesystem::is_regular_file(reinterpret_cast<const char*>(s), ec))
        file = reinterpret_cast<const char*>(s);
      // s points into match, so the path had to be copied before this.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(cfg);
  return file;
}

}  // namespace

FontLookup FindKoreanFont() {
  FontLookup out;
  out.file = MatchWithFontconfig();
  std::error_code ec;
  // With ec, a filesystem error counts as absent instead of throwing.
  if (out.file.empty() && std::filesystem::is_regular_file(kNanumFallbackPath, ec)) out.file = kNanumFallbackPath;
  if (out.file.empty())
    out.error = std::string("The Korean font NanumGothic was not found (fontconfig has no Nanum family and ") +
                kNanumFallbackPath +
                " is missing), so labels cannot be drawn. Install the Debian package fonts-nanum: "
                "sudo apt install fonts-nanum";
  return out;
}

}  // namespace pf::sdl
