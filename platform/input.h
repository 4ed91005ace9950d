#pragma once
#include <string>

#include "platform/math.h"

namespace pf {

struct PointerEvent {
  enum class Type { Down, Up, Move, Wheel } type = Type::Down;
  Vec2 pos;  // world units
  float wheel = 0;
};
enum class Key { Escape, Backspace, Enter, S, Space, Digit1, Digit2, Digit3, Digit4, Digit5, Shift };

// Polled by components in Update, as the back key is in the game.
struct Input {
  static bool GetKeyDown(Key k) { return (k == Key::Escape && escapeDown) || (down & Bit(k)) != 0; }
  // From the frame of its press to the frame of its release (the developer money key, S).
  static bool GetKey(Key k) { return (held & Bit(k)) != 0; }
  static unsigned Bit(Key k) { return 1u << static_cast<unsigned>(k); }
  static inline bool escapeDown = false;  // this frame
  static inline unsigned held = 0;        // keys down now, one bit per Key
  static inline unsigned down = 0;        // keys pressed this frame, one bit per Key
  static inline std::string droppedFile;  // a file dropped onto the window this frame ("" for none)
  static inline Vec2 pointerPosition;
  static inline bool pointerHeld = false;
};

}  // namespace pf
