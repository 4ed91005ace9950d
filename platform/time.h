#pragma once
// Frame time, read once per frame so every component and routine sees the same instant.
#include <cstdint>

namespace pf {

struct Time {
  static inline float time = 0;               // game seconds since the scene loaded
  static inline float deltaTime = 0;          // game seconds of this frame
  static inline float unscaledTime = 0;       // real seconds since the engine started
  static inline float unscaledDeltaTime = 0;
  static inline uint64_t frameCount = 0;
  // Accumulated in double so long runs do not drift; the float fields are copies.
  static inline double timeD = 0;
  static inline double unscaledTimeD = 0;
};

}  // namespace pf
