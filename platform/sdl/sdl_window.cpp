#include "platform/sdl/sdl_window.h"

#include <optional>

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/log.h"
#include "platform/sdl/sdl_font.h"

namespace pf::sdl {

namespace {
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
bool OffscreenDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                  std::strcmp(name, "evdev") == 0);
}
// True when the renderer is GL drawn by the CPU (Mesa's llvmpipe, softpipe or swrast).
bool SoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (!name) return false;
  log::Info("GL renderer: {:?}", name);
  return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software Rasterizer");
}

constexpr const char* kNoDisplayHint =
    "the game needs a graphical display; on a machine without one run it on a virtual display "
    "(xvfb-run -a make play) or without a window (clockout --headless)";
}  // namespace

std::string DisplayProblem() {
  if (Env("SDL_VIDEODRIVER")) return {};  // chosen on purpose (tests use "offscreen")
  if (Env("DISPLAY") || Env("WAYLAND_DISPLAY")) return {};
  return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; ") + kNoDisplayHint;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (std::string why = DisplayProblem(); !why.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  // SDL blocks the screensaver by default; here it is blocked only while keep-awake is asked for.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) {
      const char* display = Env("DISPLAY") ? Env("DISPLAY") : Env("WAYLAND_DISPLAY");
      *error = fmt::format("cannot open the display {:?} ({}); {}", display ? display : "", SDL_GetError(),
                           kNoDisplayHint);
    }
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (OffscreenDriver(driver) && !Env("SDL_VIDEODRIVER")) {
    // The display named did not answer, and SDL fell back to drawing nowhere.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (error) {
      const char* display = Env("DISPLAY") ? Env("DISPLAY") : Env("WAYLAND_DISPLAY");
      *error = fmt::format("cannot open the display {:?} (SDL found only its {:?} video driver); {}",
                           display ? display : "", driver, kNoDisplayHint);
    }
    return nullptr;
  }
  int width = o.width, height = o.height;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 800, 1000};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    height = std::max(320, static_cast<int>(std::lround(usable.h * std::clamp(o.heightFraction, 0.2f, 1.0f))));
    width = static_cast<int>(std::lround(height * kCanvasWidth / kCanvasHeight));
    if (width > usable.w && usable.w > 0) {  // a screen narrower than tall enough
      width = usable.w;
      height = static_cast<int>(std::lround(width * kCanvasHeight / kCanvasWidth));
    }
  }
  int x = o.x == WindowOptions::kUnplaced ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : o.x;
  int y = o.y == WindowOptions::kUnplaced ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : o.y;
  if (o.x != WindowOptions::kUnplaced && o.y != WindowOptions::kUnplaced) {
    // A remembered place on a screen that is gone (or smaller now) would open the window out of reach.
    bool onScreen = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect b, r{o.x, o.y, width, height}, hit;
      if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_IntersectRect(&b, &r, &hit) && hit.w >= 64 && hit.h >= 64)
        onScreen = true;
    }
    if (!onScreen) x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow);
  w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE);
  if (!w->window_) return fail("could not open the window");
  w->windowed_ = {x, y, width, height, false};
  if (!o.iconFile.empty()) {
    if (SDL_Surface* icon = IMG_Load(o.iconFile.c_str())) {
      SDL_SetWindowIcon(w->window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  // The dummy and some virtual drivers refuse vsync; fall back rather than fail.
  // Without a DRM device there is no GPU, and GL would be drawn by the CPU: no need to start it
  // only to find that out (it costs a tenth of a second before the first frame).
  std::error_code ec;
  const bool noGpu = !std::filesystem::exists("/dev/dri", ec);
  if (!Env("SDL_RENDER_DRIVER") && noGpu) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    w->keepsFrame_ = w->sdlRenderer_ != nullptr;
  }
  const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                             SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : attempts) {
    if (w->sdlRenderer_) break;
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (w->sdlRenderer_) break;
    log::Warn("renderer with flags {:#x} not available: {}", flags, SDL_GetError());
  }
  if (!w->sdlRenderer_) return fail("could not create a renderer");
  if (!Env("SDL_RENDER_DRIVER") && !w->keepsFrame_ && SoftwareGl(w->sdlRenderer_)) {
    // A GL that rasterises on the CPU (llvmpipe on a machine without a GPU, or Xvfb) draws every
    // textured pixel through a shader: SDL's own software renderer costs less there, and its
    // window surface keeps the last frame, so only what changed is drawn again.
    // The window surface then goes straight to the X server, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_DestroyRenderer(w->sdlRenderer_);
    if (SDL_Renderer* soft = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE)) {
      w->sdlRenderer_ = soft;
    } else {
      w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, 0);
      if (!w->sdlRenderer_) return fail("could not create a renderer");
    }
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->sdlRenderer_, &info);
  w->keepsFrame_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  w->targets_ = !w->keepsFrame_ && SDL_RenderTargetSupported(w->sdlRenderer_) == SDL_TRUE;
  SDL_RenderSetLogicalSize(w->sdlRenderer_, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));

  std::string fontFile = o.fontFile;
  if (fontFile.empty() && !o.fontLater) {
    FontLookup font = FindKoreanFont();
    fontFile = font.file;
    w->fontError_ = font.error;
    if (!font.ok()) log::Error("{}", font.error);
  }
  w->draw_ = std::make_unique<SdlRenderer>(w->sdlRenderer_, fontFile);
  if (o.fullscreen) w->ToggleFullscreen();
  log::Info("window open: {}×{} on the {:?} video driver, renderer {}", width, height, driver ? driver : "",
            w->rendererName());
  return w;
}

SdlWindow::~SdlWindow() {
  Detach();
  draw_.reset();  // its textures belong to the renderer
  if (screen_) SDL_DestroyTexture(screen_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_EnableScreenSaver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  if (sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_, &info) == 0) return info.name;
  return "none";
}

void SdlWindow::Attach(Application& app) {
  Detach();
  app_ = &app;
  app.onKeepAwake = [this](bool on) { SetKeepAwake(on); };
  app.onMoveToBackground = [this] { Minimise(); };
  SetKeepAwake(app.keepAwake());
}

void SdlWindow::Detach() {
  if (!app_) return;
  app_->onKeepAwake = nullptr;
  app_->onMoveToBackground = nullptr;
  app_ = nullptr;
}

void SdlWindow::SetKeepAwake(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlWindow::Minimise() { SDL_MinimizeWindow(window_); }

void SdlWindow::ToggleFullscreen() {
  if (!fullscreen_) windowed_ = geometry();
  const bool on = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warn("fullscreen could not be switched {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

WindowGeometry SdlWindow::geometry() const {
  if (fullscreen_) {
    WindowGeometry g = windowed_;
    g.fullscreen = true;
    return g;
  }
  WindowGeometry g;
  SDL_GetWindowPosition(window_, &g.x, &g.y);
  SDL_GetWindowSize(window_, &g.width, &g.height);
  return g;
}

void SdlWindow::SetMinimised(bool m, Engine& engine) {
  if (m == minimised_) return;
  minimised_ = m;
  engine.SetPaused(m);
}

namespace {
std::optional<Key> HeldKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_s: return Key::S;
    case SDLK_SPACE: return Key::Space;
    case SDLK_1: case SDLK_KP_1: return Key::Digit1;
    case SDLK_2: case SDLK_KP_2: return Key::Digit2;
    case SDLK_3: case SDLK_KP_3: return Key::Digit3;
    case SDLK_4: case SDLK_KP_4: return Key::Digit4;
    case SDLK_5: case SDLK_KP_5: return Key::Digit5;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
    default: return std::nullopt;
  }
}
}  // namespace

void SdlWindow::Handle(const SDL_Event& e, Engine& engine, bool& quit) {
  // With a logical size SDL has already mapped mouse events to canvas pixels.
  auto pointer = [&](PointerEvent::Type type, int x, int y) {
    lastPointer_ = WorldFromCanvas(static_cast<float>(x), static_cast<float>(y));
    engine.PushPointer({type, lastPointer_, 0});
  };
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, e.button.x,
                e.button.y);
      break;
    case SDL_MOUSEMOTION:
      pointer(PointerEvent::Type::Move, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      // The wheel's own mouse position is not mapped to the canvas; the last motion is.
      float dy = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      engine.PushPointer({PointerEvent::Type::Wheel, lastPointer_, dy});
      break;
    }
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          if (!e.key.repeat) engine.PushKey(Key::Escape);
          break;
        case SDLK_BACKSPACE:
          engine.PushKey(Key::Backspace);  // held down it repeats, as in any text field
          break;
        case SDLK_F11:
          if (!e.key.repeat) ToggleFullscreen();
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (!e.key.repeat) engine.PushKey(Key::Enter);
          break;
        default:
          // Held keys (S, Space, 1-5, Shift): one press, then the release; the game times the hold.
          if (auto k = HeldKey(e.key.keysym.sym); k && !e.key.repeat) engine.PushKey(*k);
          break;
      }
      break;
    case SDL_KEYUP:
      if (auto k = HeldKey(e.key.keysym.sym)) engine.PushKeyUp(*k);
      break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        engine.PushDrop(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    case SDL_TEXTINPUT:
      engine.PushText(e.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetMinimised(true, engine);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
          // Window managers differ in which of these follow a restore; the flags tell the truth.
          if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) SetMinimised(false, engine);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      forceFull_ = true;  // what the kept frame held is gone
      break;
    default:
      break;
  }
}

bool SdlWindow::PollEvents(Engine& engine, bool& quit) {
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    any = true;
    Handle(e, engine, quit);
  }
  return any;
}

bool SdlWindow::WaitWhileMinimised(Engine& engine, bool& quit, int pollMs) {
  bool waited = false;
  while (minimised_ && !quit) {
    waited = true;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, std::max(1, pollMs))) Handle(e, engine, quit);
  }
  return waited;
}

void SdlWindow::Present(const std::vector<DrawCmd>& cmds) {
  // The frame is kept in a texture of the window's pixel size, and only what changed since the
  // last frame is drawn into it again: an idle fight changes a few small areas a frame, while
  // the backdrop, the panels and the HUD stay as they were. Without render targets every
  // frame is drawn whole.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  const float scale = std::min(ow / kCanvasWidth, oh / kCanvasHeight);
  const int tw = std::max(1, static_cast<int>(std::lround(kCanvasWidth * scale)));
  const int th = std::max(1, static_cast<int>(std::lround(kCanvasHeight * scale)));
  bool full = forceFull_;
  if (targets_ && (!screen_ || tw != screenW_ || th != screenH_)) {
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!screen_) {
      log::Warn("no frame texture ({}); every frame is drawn whole", SDL_GetError());
      targets_ = false;
    } else {
      SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);  // one texel a pixel
      screenW_ = tw;
      screenH_ = th;
      full = true;
    }
  }
  SDL_SetRenderDrawColor(sdlRenderer_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
  if (keepsFrame_) {
    // The software renderer draws into the window surface, which holds the last frame until
    // the window changes size.
    if (ow != screenW_ || oh != screenH_ || forceFull_) {
      screenW_ = ow;
      screenH_ = oh;
      full = true;
      SDL_RenderClear(sdlRenderer_);
    }
    forceFull_ = false;
    redrawnPixels_ = draw_->DrawChanges(cmds, full);
  } else if (targets_ && screen_ && SDL_SetRenderTarget(sdlRenderer_, screen_) == 0) {
    SDL_RenderSetLogicalSize(sdlRenderer_, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    redrawnPixels_ = draw_->DrawChanges(cmds, full);
    forceFull_ = false;
    SDL_SetRenderTarget(sdlRenderer_, nullptr);  // the window's logical size comes back with it
    SDL_SetRenderDrawColor(sdlRenderer_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_Rect all{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
    SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdlRenderer_, screen_, nullptr, &all);
  } else {
    SDL_RenderClear(sdlRenderer_);
    draw_->Draw(cmds);
    redrawnPixels_ = static_cast<long>(kCanvasWidth * kCanvasHeight);
  }
  SDL_RenderPresent(sdlRenderer_);
}

}  // namespace pf::sdl
