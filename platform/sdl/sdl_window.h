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
  // Where the window was last time; kUnplaced lets the window manager choose.
  static constexpr int kUnplaced = INT32_MIN;
  int x = kUnplaced;
  int y = kUnplaced;
  bool fullscreen = false;
  std::string fontFile;  // empty: FindKoreanFont()
  bool fontLater = false;  // the caller sets the font on the renderer after Open
  std::string iconFile;  // a PNG for the title bar and task switcher; empty: none
};

// Where a window is and how large, to be remembered across runs.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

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

  // Hands every pending event to the engine. quit becomes true on a close request. True if any
  // event arrived.
  bool PollEvents(Engine& engine, bool& quit);
  // While minimised: sleeps on the event queue (no frames, no spinning) until restored or quit.
  // True if it waited; the caller should not count the wait as frame time.
  bool WaitWhileMinimised(Engine& engine, bool& quit, int pollMs = 500);

  // Clears to the letterbox colour, draws the list (what changed since the last frame), presents.
  void Present(const std::vector<DrawCmd>& cmds);
  // Canvas pixels drawn again by the last Present.
  long redrawnPixels() const { return redrawnPixels_; }

 private:
  SdlWindow() = default;
  void Handle(const SDL_Event& e, Engine& engine, bool& quit);
  void SetMinimised(bool m, Engine& engine);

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
  SDL_Texture* screen_ = nullptr;  // the last frame, at the window's pixel size
  int screenW_ = 0, screenH_ = 0;
  long redrawnPixels_ = 0;
  bool fullscreen_ = false;
  WindowGeometry windowed_;
  Vec2 lastPointer_;
};

}  // namespace pf::sdl
