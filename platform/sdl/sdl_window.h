#pragma once
// The desktop window: a resizable portrait window letterboxing the 720×1280 canvas, its
// renderer, and input translated into the engine's events.
#include <SDL.h>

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
  int width = 450;
  int height = 800;
  std::string fontFile;  // empty: FindKoreanFont()
};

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

  // Hands every pending event to the engine. quit becomes true on a close request. True if any
  // event arrived.
  bool PollEvents(Engine& engine, bool& quit);
  // While minimised: sleeps on the event queue (no frames, no spinning) until restored or quit.
  // True if it waited; the caller should not count the wait as frame time.
  bool WaitWhileMinimised(Engine& engine, bool& quit);

  // Clears to the letterbox colour, draws the list, presents.
  void Present(const std::vector<DrawCmd>& cmds);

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
  Vec2 lastPointer_;
};

}  // namespace pf::sdl
