// The library's one headless start-up for tests, benchmarks and fuzz targets.
#include "support/headless_start.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void start_headless_library()
{
  static bool started = false;
  if (started)
    return;
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot start the library without a display: %s\n", allegro_error);
    std::abort();
  }
  set_color_depth(24);
  started = true;
}
