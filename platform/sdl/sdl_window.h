#pragma once
// The desktop window: a resizable portrait window letterboxing the 720×1280 canvas, its
// renderer, and input translated into the engine's events.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sdl/sdl_renderer.h"

namespace pf::sdl {

struct WindowOptions {
  std::string title = "ClockOut";
  // 0: chosen from the screen, `heightFraction` of the usable height in the canvas's aspect.
  int width = 0;
  int height = 0;
  float heightFraction = 0.85f;
  // Where the window's frame (title bar included) was last time; kUnplaced lets the window
  // manager choose.
  static constexpr int kUnplaced = INT32_MIN;
  int x = kUnplaced;
  int y = kUnplaced;
  bool fullscreen = false;
  std::string fontFile;  // empty: FindKoreanFont()
  bool fontLater = false;  // the caller sets the font on the renderer after Open
  std::string iconFile;  // a PNG for the title bar and task switcher; empty: none
};

// Where a window is and how large, to be remembered across runs: the top-left of its frame
// (as a window manager places it) and the size of its inside.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const WindowGeometry&) const = default;
};

// The window manager's decorations around the inside of a window, in pixels.
struct WindowFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A window as it was, fitted to a screen's usable area: no larger than fits with its frame
// (shrunk in its own shape, not below minW×minH unless even that does not fit), moved in until
// the whole frame, title bar first, is on the screen.
WindowGeometry FitToScreen(WindowGeometry g, const SDL_Rect& usable, const WindowFrame& frame, int minW = 0,
                           int minH = 0);

// Empty when a window can be opened; otherwise why not, and what to run instead. Without
// DISPLAY or WAYLAND_DISPLAY (and no SDL_VIDEODRIVER chosen) SDL would fall back to an
// off-screen driver and run an invisible game.
std::string DisplayProblem();

class SdlWindow {
 public:
  // Null with the reason in *error when SDL video, the window or every renderer fails.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Empty when the font was found; otherwise the message to show (text is then left out).
  const std::string& fontError() const { return fontError_; }
  SdlRenderer& renderer() { return *draw_; }
  SDL_Window* window() const { return window_; }
  const char* rendererName() const;

  // Installs keep-awake and move-to-background on `app`; undone by Detach or the destructor.
  void Attach(Application& app);
  void Detach();
  void SetKeepAwake(bool on);
  void Minimise();
  bool minimised() const { return minimised_; }
  // Keyboard focus: the loop draws at a lower rate without it.
  bool focused() const { return focused_; }
  void ToggleFullscreen();
  // The windowed position and size (kept from before a switch to fullscreen).
  WindowGeometry geometry() const;
  // The smallest inside the player may shrink the window to (never more than fits the screen);
  // a smaller window grows to it.
  void SetMinimumSize(int width, int height);

  // Hands every pending event to the engine. quit becomes true on a close request. True if any
  // event arrived.
  bool PollEvents(Engine& engine, bool& quit);
  // While minimised: sleeps on the event queue (no frames, no spinning) until restored, quit or
  // mostSeconds have passed. True if it waited; the caller should not count the wait as frame time.
  bool WaitWhileMinimised(Engine& engine, bool& quit, int pollMs = 500, double mostSeconds = 1e9);

  // Draws the list (what changed since the last frame) around the letterbox and presents. The
  // first Present asks for the window to be shown, without waiting for it; until it is, later
  // ones ask again now and then. Minimised means put away after it was shown.
  void Present(const std::vector<DrawCmd>& cmds);
  // The share of the canvas drawn again by the last Present (1: all of it).
  double redrawnShare() const { return redrawnShare_; }
  // The frame texture of the GL path (0×0 on the software path).
  SDL_Point frameTextureSize() const { return {screenW_, screenH_}; }

 private:
  SdlWindow() = default;
  void Handle(const SDL_Event& e, Engine& engine, bool& quit);
  void SetMinimised(bool m, Engine& engine);
  void Show();
  void OnFirstMap();
  WindowFrame Frame() const;
  SDL_Rect UsableBounds() const;
  // Once the window manager has framed the window: the inside where the remembered frame puts
  // it, and the frame on the screen.
  void Settle();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
  std::string fontError_;
  Application* app_ = nullptr;
  bool minimised_ = false;
  bool focused_ = true;
  bool targets_ = false;
  bool keepsFrame_ = false;  // the software renderer's window surface keeps the last frame
  bool forceFull_ = false;
  // GL: the last frame, in a texture the size of the display (grown if the window is larger):
  // one texture for every window size.
  SDL_Texture* screen_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  int outW_ = 0, outH_ = 0;  // the output the last frame was drawn for
  double redrawnShare_ = 0;
  bool shown_ = false;   // asked to be shown
  bool mapped_ = false;  // has been on the screen
  Uint64 askedAt_ = 0;
  int askedAgain_ = 0;
  static constexpr Uint64 kMapRetryMs = 1000;
  bool fullscreen_ = false;
  WindowGeometry windowed_;
  WindowGeometry wanted_;  // where Open put it
  bool placed_ = false;    // wanted_ came from a remembered place
  Uint32 settleBy_ = 0;    // ticks; 0 once settled
  int minW_ = 0, minH_ = 0;
  int askedMinW_ = 0, askedMinH_ = 0;
  Vec2 lastPointer_;
};

}  // namespace pf::sdl
