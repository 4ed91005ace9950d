// The frame-cost baseline: a window that clears and presents its whole 720×1280 logical canvas
// every frame and draws nothing else, with the renderer a typical SDL2 game asks for (accelerated
// with vsync, then accelerated, then software). Prints its frame rate every second.
//   min_window [SECONDS [WIDTH HEIGHT]]     (defaults 30, 450×800)
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 30.0;
  const int w = argc > 3 ? atoi(argv[2]) : 450, h = argc > 3 ? atoi(argv[3]) : 800;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "min_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("min_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE);
  if (!win) {
    fprintf(stderr, "min_window: %s\n", SDL_GetError());
    return 1;
  }
  static const Uint32 flags[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                                 SDL_RENDERER_SOFTWARE};
  SDL_Renderer* r = NULL;
  for (unsigned i = 0; !r && i < sizeof flags / sizeof flags[0]; ++i) r = SDL_CreateRenderer(win, -1, flags[i]);
  if (!r) {
    fprintf(stderr, "min_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(r, 720, 1280);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(r, &info);
  printf("renderer %s\n", info.name);
  fflush(stdout);
  const double freq = (double)SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 mark = start;
  long frames = 0;
  for (int quit = 0; !quit;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = 1;
    SDL_SetRenderDrawColor(r, 18, 18, 24, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    ++frames;
    const Uint64 now = SDL_GetPerformanceCounter();
    if ((now - mark) / freq >= 1.0) {
      printf("fps %.1f\n", frames / ((now - mark) / freq));
      fflush(stdout);
      frames = 0;
      mark = now;
    }
    if ((now - start) / freq >= seconds) break;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
