#pragma once
// Off-screen rendering of a draw list with the window's own draw code. Needs no display: only a
// surface and SDL's software renderer, never the video subsystem.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render.h"

namespace pf::sdl {

// A new 720×1280 ARGB surface with `cmds` drawn over the letterbox colour; the caller frees it.
// Null, with the reason in *error, when the surface or renderer cannot be made.
SDL_Surface* RenderToSurface(const std::vector<DrawCmd>& cmds, const std::string& fontFile, std::string* error);

// Finds the font, draws and writes a PNG. False with a clear reason in *error (no Hangul font:
// the message names the package to install; unwritable file: the path and why).
bool RenderToPng(const std::vector<DrawCmd>& cmds, const std::string& file, std::string* error);

}  // namespace pf::sdl
