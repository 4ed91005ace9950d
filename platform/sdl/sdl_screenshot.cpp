/*
 * Draws a command list into a memory surface through SDL's software renderer and can save the
 * result as a PNG. RenderToPng looks up the font, has RenderToSurface make the picture, then
 * writes and frees it.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <SDL_image.h>

#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_renderer.h"

namespace pf::sdl {
namespace {
// A caller that passes null for `error` just loses the text; the return value still reports the
// failure.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

SDL_Surface* RenderToSurface(const std::vector<DrawCmd>& cmds, const std::string& fontFile, std::string* error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth),
                                                        static_cast<int>(kCanvasHeight), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    SetError(error, std::string("could not make the screenshot surface: ") + SDL_GetError());
    return nullptr;
  }
  // The renderer draws straight into the surface's pixels, so the surface has to outlive it.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    SetError(error, std::string("could not make the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    SdlRenderer draw(r, fontFile);
    // A new surface starts as transparent zeros; alpha 255 makes the background opaque in the PNG.
    SDL_SetRenderDrawColor(r, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(r);
    draw.Draw(cmds);
    // SDL may batch draw calls; the flush carries them out while the textures still exist.
    SDL_RenderFlush(r);
  }  // textures go before their renderer
  SDL_DestroyRenderer(r);
  return surface;
}

bool RenderToPng(const std::vector<DrawCmd>& cmds, const std::string& file, std::string* error) {
  FontLookup font = FindKoreanFont();
  if (!font.ok()) {
    SetError(error, font.error);
    return false;
  }
  SDL_Surface* surface = RenderToSurface(cmds, font.file, error);
  // RenderToSurface has already filled in the reason.
  if (!surface) return false;
  bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) SetError(error, "could not write the screenshot \"" + file + "\": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace pf::sdl
