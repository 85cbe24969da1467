// What every fuzz target of the data-file loaders shares: the library started as the headless
// tests start it (no display, 24-bit colour), once per process.
#pragma once
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

inline void start_library_once()
{
  static bool started = false;
  if (started) return;
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "fuzz: the library did not start\n");
    std::abort();
  }
  set_color_depth(24);
  started = true;
}
