// One presentation of the 480 x 360 buffer to a real window: the library started with a
// display, as the game starts it. Run it on an X server, e.g. tests/e2e/with_xvfb.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <allegro.h>

#include "shell/clock.h"
#include "shell/presentation.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"

// Something other than one flat colour, so that no layer can take a short cut.
static void draw_bands()
{
  for (int y = 0; y < SCREEN_H_PX; y += 8)
    rectfill(buffer, 0, y, SCREEN_W_PX - 1, y + 7, makecol(y % 256, 88, 255 - y % 256));
}

static void close_window()
{
  destroy_bitmap(buffer);
  buffer = nullptr;
  allegro_exit();
}

// Starts the library and opens the window as the game does; an empty string when that worked.
static std::string open_window()
{
  if (allegro_init() != 0)
    return std::string("cannot start the library (no display?): ") + allegro_error;
  set_color_depth(24);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_W_PX, SCREEN_H_PX, 0, 0) != 0)
    return std::string("cannot open a 480x360 window in 24-bit colour: ") + allegro_error;
  buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  draw_bands();
  std::atexit(close_window);
  return "";
}

static void BM_present_to_window(benchmark::State &state)
{
  static const std::string failure = open_window();
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  for (auto _ : state)
    present();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SCREEN_W_PX * SCREEN_H_PX * 3));
}
BENCHMARK(BM_present_to_window);

BENCHMARK_MAIN();
