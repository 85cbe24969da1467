// One presentation of the 480 x 360 buffer to a real window: the library started with a
// display, as the game starts it. Run it on an X server, e.g. tests/e2e/with_xvfb.sh.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <allegro.h>

#include "shell/startup.h"

static void BM_present_to_window(benchmark::State &state)
{
  for (auto _ : state)
    present();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SCREEN_W_PX * SCREEN_H_PX * 3));
}
BENCHMARK(BM_present_to_window);

// Something other than one flat colour, so that no layer can take a short cut.
static void draw_bands()
{
  for (int y = 0; y < SCREEN_H_PX; y += 8)
    rectfill(buffer, 0, y, SCREEN_W_PX - 1, y + 7, makecol(y % 256, 88, 255 - y % 256));
}

int main(int argc, char **argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (allegro_init() != 0) {
    std::fprintf(stderr, "window_bench: cannot start the library (no display?): %s\n", allegro_error);
    return 1;
  }
  set_color_depth(24);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_W_PX, SCREEN_H_PX, 0, 0) != 0) {
    std::fprintf(stderr, "window_bench: cannot open a 480x360 window in 24-bit colour: %s\n", allegro_error);
    return 1;
  }
  buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  draw_bands();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  destroy_bitmap(buffer);
  buffer = nullptr;
  allegro_exit();
  return 0;
}
