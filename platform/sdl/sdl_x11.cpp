#include "platform/sdl/sdl_x11.h"

// Last: Xlib's macros (None, Bool, Status) clash with ordinary names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace pf::sdl::x11 {

namespace {
bool Info(SDL_Window* window, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// Xlib's own handler ends the process on any error; a window that went meanwhile is no reason.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window a property of `on` names, or 0.
Window WindowProperty(Display* d, Window on, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (XGetWindowProperty(d, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    found = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return found;
}
}  // namespace

bool RequestMap(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!Info(window, &info)) return false;
  XMapRaised(info.info.x11.display, info.info.x11.window);
  XFlush(info.info.x11.display);
  return true;
}

bool WindowManagerRunning(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!Info(window, &info)) return false;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return false;
  // The root names the manager's own window, which names itself: a stale name from a manager
  // that has gone does not.
  XSync(d, False);
  auto* old = XSetErrorHandler(IgnoreError);
  const Window wm = WindowProperty(d, a.root, check);
  const bool running = wm && WindowProperty(d, wm, check) == wm;
  XSync(d, False);
  XSetErrorHandler(old);
  return running;
}

}  // namespace pf::sdl::x11
