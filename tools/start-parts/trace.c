/* Preloaded into the game by tools/start-parts.sh: writes one line to
 * standard error, "T <ms> <what>", at each file the program opens and at the
 * calls of SDL and SDL_mixer that mark the first frame and the exit. The
 * times count from START_PARTS_T0 (CLOCK_REALTIME in nanoseconds, set by the
 * script just before it starts the program), so the first line also tells
 * the time of the process's start and its libraries. Any build of the game
 * can be measured: nothing of the program changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double t0;

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void note(const char* what) {
  char line[1200];
  int n = snprintf(line, sizeof line, "T %.2f %s\n", nowMs() - t0, what);
  if (n > 0) write(2, line, n < (int)sizeof line ? (size_t)n : sizeof line - 1);
}

__attribute__((constructor)) static void started(void) {
  const char* e = getenv("START_PARTS_T0");
  t0 = e ? atof(e) / 1e6 : nowMs();
  note("<libraries>");
}

__attribute__((destructor)) static void ended(void) { note("<end>"); }

#define NEXT(name) static __typeof__(name)* next; if (!next) next = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

static int modeOf(int flags, va_list a) { return (flags & 0100 /* O_CREAT */) || (flags & 020000000 /* O_TMPFILE */) ? va_arg(a, int) : 0; }

int open(const char* path, int flags, ...) {
  NEXT(open);
  va_list a; va_start(a, flags); int mode = modeOf(flags, a); va_end(a);
  note(path);
  return next(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  NEXT(open64);
  va_list a; va_start(a, flags); int mode = modeOf(flags, a); va_end(a);
  note(path);
  return next(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  NEXT(openat);
  va_list a; va_start(a, flags); int mode = modeOf(flags, a); va_end(a);
  note(path);
  return next(dir, path, flags, mode);
}
FILE* fopen(const char* path, const char* mode) {
  NEXT(fopen);
  note(path);
  return next(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
  NEXT(fopen64);
  note(path);
  return next(path, mode);
}

/* The calls that mark parts: each noted on entry and on return. */
void SDL_RenderPresent(void* renderer) {
  static void (*next)(void*);
  if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  note(">SDL_RenderPresent");
  next(renderer);
  note("<SDL_RenderPresent");
}
void Mix_CloseAudio(void) {
  static void (*next)(void);
  if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "Mix_CloseAudio");
  note(">Mix_CloseAudio");
  next();
  note("<Mix_CloseAudio");
}
