#pragma once
#include <string>

#include "platform/math.h"

namespace pf {

struct PointerEvent {
  enum class Type { Down, Up, Move, Wheel } type = Type::Down;
  Vec2 pos;  // world units
  float wheel = 0;
};
enum class Key { Escape, Backspace, Enter };

// Polled by components in Update, as the back key is in the game.
struct Input {
  static bool GetKeyDown(Key k) { return k == Key::Escape && escapeDown; }
  static inline bool escapeDown = false;  // this frame
  static inline Vec2 pointerPosition;
  static inline bool pointerHeld = false;
};

}  // namespace pf
