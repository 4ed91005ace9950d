#pragma once
// The few things the window needs from the X server that SDL does only by waiting for them.
#include <SDL.h>

namespace pf::sdl::x11 {

// Asks the X server to map the window and returns at once. SDL_ShowWindow waits for the map,
// forever when a window manager that was starting up lost the request. False off X11.
bool RequestMap(SDL_Window* window);

// True when a window manager that says so (as every EWMH one does) runs on the window's screen.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace pf::sdl::x11
