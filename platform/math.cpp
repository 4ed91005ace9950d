/*
 * Turns hex colour text into a Color, giving the whole fallback on a null, a bad length or a bad
 * digit.
 */
#include "platform/math.h"

#include <cstring>

namespace pf {
namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::FromHex(const char* hex, Color fallback) {
  if (!hex) return fallback;
  if (*hex == '#') ++hex;
  size_t n = std::strlen(hex);
  if (n != 6 && n != 8) return fallback;
  // Alpha stays 1 for six digits: "#FF8000" gives 1, 128/255 (about 0.502), 0, 1.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = Hex(hex[2 * i]), lo = Hex(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return fallback;
    ch[i] = float(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace pf
