// Preloaded into a program under measurement: writes the wall-clock time of its first
// SDL_RenderPresent to $FIRST_FRAME_FILE, so the game and the minimal program are timed alike.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*present_fn)(void*);

void SDL_RenderPresent(void* renderer) {
  static present_fn real = NULL;
  static int done = 0;
  if (!real) real = (present_fn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  if (!done) {
    done = 1;
    const char* path = getenv("FIRST_FRAME_FILE");
    if (path) {
      struct timespec ts;
      clock_gettime(CLOCK_REALTIME, &ts);
      FILE* f = fopen(path, "w");
      if (f) {
        fprintf(f, "%lld.%09ld\n", (long long)ts.tv_sec, ts.tv_nsec);
        fclose(f);
      }
    }
  }
}
