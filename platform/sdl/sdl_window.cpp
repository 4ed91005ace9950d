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
#include "platform/sdl/sdl_x11.h"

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
  // The display the remembered window was mostly on; a place on no display is forgotten.
  bool placed = o.x != WindowOptions::kUnplaced && o.y != WindowOptions::kUnplaced;
  int display = 0;
  if (placed) {
    const int w0 = o.width > 0 ? o.width : 64, h0 = o.height > 0 ? o.height : 64;
    long best = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect b, r{o.x, o.y, w0, h0}, hit;
      if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_IntersectRect(&b, &r, &hit) && long{hit.w} * hit.h > best) {
        best = long{hit.w} * hit.h;
        display = i;
      }
    }
    placed = best > 0;
  }
  SDL_Rect usable{0, 0, 800, 1000};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  int width = o.width, height = o.height;
  if (width <= 0 || height <= 0) {
    height = std::max(320, static_cast<int>(std::lround(usable.h * std::clamp(o.heightFraction, 0.2f, 1.0f))));
    width = static_cast<int>(std::lround(height * kCanvasWidth / kCanvasHeight));
    if (width > usable.w && usable.w > 0) {  // a screen narrower than tall enough
      width = usable.w;
      height = static_cast<int>(std::lround(width * kCanvasHeight / kCanvasWidth));
    }
  }
  // A window remembered from a larger screen, or partly off this one, is brought within it; its
  // frame is not known before the window manager has framed it (Settle looks again then).
  WindowGeometry g = FitToScreen({placed ? o.x : usable.x, placed ? o.y : usable.y, width, height, false}, usable, {});
  const int x = placed ? g.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  const int y = placed ? g.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  std::unique_ptr<SdlWindow> w(new SdlWindow);
  // Hidden until the first frame is drawn: no black window while the scene loads, and the
  // minimum size is known by then.
  w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, g.width, g.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!w->window_) return fail("could not open the window");
  w->wanted_ = {g.x, g.y, g.width, g.height, false};
  w->placed_ = placed;
  w->windowed_ = w->wanted_;
  width = g.width;
  height = g.height;
  if (!o.iconFile.empty()) {
    if (SDL_Surface* icon = IMG_Load(o.iconFile.c_str())) {
      SDL_SetWindowIcon(w->window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  w->minW_ = 180;
  w->minH_ = 320;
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
  // SDL gives the inside's place; the window manager places the frame.
  const WindowFrame f = Frame();
  g.x -= f.left;
  g.y -= f.top;
  return g;
}

WindowFrame SdlWindow::Frame() const {
  WindowFrame f;
  if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) f = {};
  return f;
}

SDL_Rect SdlWindow::UsableBounds() const {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  return usable;
}

void SdlWindow::SetMinimumSize(int width, int height) {
  askedMinW_ = width;
  askedMinH_ = height;
  const SDL_Rect usable = UsableBounds();
  const WindowFrame f = Frame();
  const int roomW = usable.w - f.left - f.right, roomH = usable.h - f.top - f.bottom;
  if (roomW > 0 && roomH > 0 && (width > roomW || height > roomH)) {
    // Readable text asks for more than the screen holds: as large as fits, in the same shape.
    const double s = std::min(roomW / static_cast<double>(width), roomH / static_cast<double>(height));
    width = static_cast<int>(width * s);
    height = static_cast<int>(height * s);
  }
  minW_ = std::max(1, width);
  minH_ = std::max(1, height);
  SDL_SetWindowMinimumSize(window_, minW_, minH_);
}

void SdlWindow::Settle() {
  const WindowFrame f = Frame();
  const bool framed = f.left || f.top || f.right || f.bottom;
  if (!framed && SDL_GetTicks() < settleBy_) return;  // the window manager has not framed it yet
  settleBy_ = 0;
  if (fullscreen_) return;
  if (askedMinW_) SetMinimumSize(askedMinW_, askedMinH_);  // now with the frame's room taken off
  const WindowGeometry now = geometry();
  WindowGeometry want = now;
  if (placed_) want.x = wanted_.x, want.y = wanted_.y;
  want = FitToScreen(want, UsableBounds(), f, minW_, minH_);
  if (want.width != now.width || want.height != now.height) SDL_SetWindowSize(window_, want.width, want.height);
  // SDL places the inside; where the frame should be, the inside is that far in.
  if (want.x != now.x || want.y != now.y) SDL_SetWindowPosition(window_, want.x + f.left, want.y + f.top);
  if (!(want == now)) log::Info("window moved to {},{} ({}×{}) to be where it was and on the screen", want.x, want.y, want.width, want.height);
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
  // Window coordinates to output pixels to the letterboxed canvas.
  auto pointer = [&](PointerEvent::Type type, int x, int y) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    const float kx = ww > 0 ? static_cast<float>(ow) / ww : 1, ky = wh > 0 ? static_cast<float>(oh) / wh : 1;
    const SDL_FPoint c = CanvasView::For(ow, oh).Canvas(x * kx, y * ky);
    lastPointer_ = WorldFromCanvas(c.x, c.y);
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
          if (mapped_) SetMinimised(true, engine);  // a window never shown was not put away
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // Even at the size it had, the software renderer is handed a new, black window surface.
          forceFull_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          // What the window showed before, or drew while unmapped, is not kept by the X server.
          forceFull_ = true;
          if (e.window.event == SDL_WINDOWEVENT_SHOWN && !mapped_) OnFirstMap();
          [[fallthrough]];
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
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

bool SdlWindow::WaitWhileMinimised(Engine& engine, bool& quit, int pollMs, double mostSeconds) {
  bool waited = false;
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::clamp(mostSeconds, 0.0, 1e9) * 1000);
  while (minimised_ && !quit) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= until) break;
    waited = true;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::clamp<Uint64>(until - now, 1, std::max(1, pollMs)))))
      Handle(e, engine, quit);
  }
  return waited;
}

void SdlWindow::Show() {
  if (shown_ && askedAgain_++ == 0)
    log::Warn("the window is still not on the screen after {} ms; asked again (a window manager that started "
              "meanwhile may have lost the request)", kMapRetryMs);
  if (!x11::RequestMap(window_)) SDL_ShowWindow(window_);
  shown_ = true;
  askedAt_ = SDL_GetTicks64();
}

void SdlWindow::OnFirstMap() {
  mapped_ = true;
  settleBy_ = SDL_GetTicks() + 1500;
  // Without a window manager nobody gives the new window the keyboard (SDL_ShowWindow would).
  if (!x11::WindowManagerRunning(window_)) SDL_SetWindowInputFocus(window_);
}

void SdlWindow::Present(const std::vector<DrawCmd>& cmds) {
  if (!shown_ || (!mapped_ && SDL_GetTicks64() - askedAt_ >= kMapRetryMs)) Show();
  if (settleBy_) Settle();
  // Only what changed since the last frame is drawn again, over the frame kept in the software
  // renderer's window surface or in the GL frame texture: an idle fight changes a few small
  // areas a frame, while the backdrop, the panels and the HUD stay as they were.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  draw_->SetOutput(ow, oh);
  bool full = forceFull_ || ow != outW_ || oh != outH_;
  outW_ = ow;
  outH_ = oh;
  forceFull_ = false;
  if (targets_ && (!screen_ || ow > screenW_ || oh > screenH_)) {
    // The display's size, or grown to a window larger than that: SDL keeps a framebuffer for
    // every target size it has seen until the renderer goes.
    SDL_DisplayMode mode{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) mode.w = mode.h = 0;
    const int tw = std::max({ow, screenW_, mode.w}), th = std::max({oh, screenH_, mode.h});
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!screen_) {
      log::Warn("no frame texture ({}); every frame is drawn whole", SDL_GetError());
      targets_ = false;
      screenW_ = screenH_ = 0;
    } else {
      SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);  // one texel a pixel
      SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
      screenW_ = tw;
      screenH_ = th;
      full = true;
    }
  }
  long drawn = 0;
  if (keepsFrame_) {
    drawn = draw_->DrawChanges(cmds, full);
  } else if (targets_ && SDL_SetRenderTarget(sdlRenderer_, screen_) == 0) {
    drawn = draw_->DrawChanges(cmds, full);
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    const SDL_Rect part{0, 0, ow, oh};
    SDL_RenderCopy(sdlRenderer_, screen_, &part, &part);
  } else {
    SDL_SetRenderDrawColor(sdlRenderer_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(sdlRenderer_);
    draw_->Draw(cmds);
    drawn = long{draw_->view().canvas.w} * draw_->view().canvas.h;
  }
  const SDL_Rect& cv = draw_->view().canvas;
  redrawnShare_ = static_cast<double>(drawn) / std::max(1L, long{cv.w} * cv.h);
  SDL_RenderPresent(sdlRenderer_);
}

WindowGeometry FitToScreen(WindowGeometry g, const SDL_Rect& usable, const WindowFrame& f, int minW, int minH) {
  if (usable.w <= 0 || usable.h <= 0) return g;
  const int roomW = usable.w - f.left - f.right, roomH = usable.h - f.top - f.bottom;
  if (roomW > 0 && roomH > 0 && (g.width > roomW || g.height > roomH)) {
    const double s = std::min(roomW / static_cast<double>(g.width), roomH / static_cast<double>(g.height));
    g.width = std::min(roomW, std::max(static_cast<int>(g.width * s), minW));
    g.height = std::min(roomH, std::max(static_cast<int>(g.height * s), minH));
  }
  const int outerW = g.width + f.left + f.right, outerH = g.height + f.top + f.bottom;
  g.x = std::clamp(g.x, usable.x, std::max(usable.x, usable.x + usable.w - outerW));
  g.y = std::clamp(g.y, usable.y, std::max(usable.y, usable.y + usable.h - outerH));
  return g;
}

}  // namespace pf::sdl
