// The work of one frame on a dealt level 1 board, routine by routine and as a whole, with
// nothing under the pointer and with a menu entry under it; what it costs the frame to find
// out whether it changed the buffer; and one presentation of the 480 x 360 buffer to a memory
// screen. Headless, with the committed data files.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <allegro.h>

#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/completion.h"
#include "screens/side_panel.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/presentation.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"

// Two tiles in place, far from complete, so that check_progress never starts the completion.
constexpr int DEALT[9] = {4, 1, 3, 7, 2, 6, 8, 5, 0};

struct pointer_place {
  int x, y;
  int item;  // what find_hot_item makes of it
};
constexpr pointer_place NOTHING_HOVERED = {5, 5, ITEM_NONE};
constexpr pointer_place MENU_HOVERED = {button_centre(ITEM_NEW_GAME).x, button_centre(ITEM_NEW_GAME).y, ITEM_NEW_GAME};

static void release_board()
{
  release_game();
}

// The library, the data files and the dealt board, made once for all the benchmarks and
// given back at exit (before the library's own exit, which was registered earlier).
static void deal_board_once()
{
  static bool dealt = false;
  if (dealt)
    return;
  start_headless_library();
  std::srand(1);
  create_game_bitmaps();
  load_game_assets();
  start_game(1, DEALT);
  std::atexit(release_board);
  dealt = true;
}

static void put_pointer(const pointer_place &p)
{
  deal_board_once();
  set_mouse(p.x, p.y, 0);
  last_mouse_x = p.x;
  last_mouse_y = p.y;
  last_mouse_b = 0;
  hot_item = p.item;
}

static void BM_find_hot_item(benchmark::State &state, pointer_place place)
{
  put_pointer(place);
  for (auto _ : state) {
    hot_item = 0;
    find_hot_item();
    benchmark::DoNotOptimize(hot_item);
  }
  if (hot_item != place.item)
    state.SkipWithError("the pointer is not over what the benchmark means");
}
BENCHMARK_CAPTURE(BM_find_hot_item, nothing_hovered, NOTHING_HOVERED);
BENCHMARK_CAPTURE(BM_find_hot_item, menu_hovered, MENU_HOVERED);

static void BM_check_progress(benchmark::State &state)
{
  deal_board_once();
  for (auto _ : state) {
    check_progress();
    benchmark::DoNotOptimize(tiles_in_place);
  }
}
BENCHMARK(BM_check_progress);

static void BM_draw_move_counter(benchmark::State &state)
{
  deal_board_once();
  for (auto _ : state) {
    draw_move_counter();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_move_counter);

static void BM_draw_side_panel(benchmark::State &state, pointer_place place)
{
  put_pointer(place);
  for (auto _ : state) {
    draw_side_panel();
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_draw_side_panel, nothing_hovered, NOTHING_HOVERED);
BENCHMARK_CAPTURE(BM_draw_side_panel, menu_hovered, MENU_HOVERED);

static void BM_draw_progress_bar(benchmark::State &state)
{
  deal_board_once();
  for (auto _ : state) {
    draw_progress_bar();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_draw_progress_bar);

static void draw_frame_displays()
{
  draw_move_counter();
  draw_side_panel();
  draw_progress_bar();
}

// Everything a frame does before its rest and its presentation, with no button held.
static void frame_work()
{
  hot_item = 0;
  read_mouse();
  find_hot_item();
  slide_tile();
  check_progress();
  draw_frame_displays();
}

static void BM_frame_work(benchmark::State &state, pointer_place place)
{
  put_pointer(place);
  for (auto _ : state) {
    frame_work();
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_frame_work, nothing_hovered, NOTHING_HOVERED);
BENCHMARK_CAPTURE(BM_frame_work, menu_hovered, MENU_HOVERED);

// The window shows the frame as the pointer's place leaves it, presented by the frame loop,
// and a pixel of the window that no presentation would leave there tells whether one came.
static void show_settled_frame(pointer_place place)
{
  put_pointer(place);
  draw_frame_displays();
  release_presentation();
  present_frame();
  putpixel(screen, 0, 0, makecol(255, 0, 255));
}

// A benchmark of a frame that changes nothing is void when the frame presented after all.
static void fail_if_presented(benchmark::State &state)
{
  if (getpixel(screen, 0, 0) != makecol(255, 0, 255))
    state.SkipWithError("the frame presented: the buffer changed");
}

// The frame's last step when the frame changed nothing: the whole buffer compared with what
// the frame loop last presented, no presentation.
static void BM_present_frame_unchanged(benchmark::State &state, pointer_place place)
{
  show_settled_frame(place);
  draw_frame_displays();
  for (auto _ : state) {
    present_frame();
    benchmark::ClobberMemory();
  }
  fail_if_presented(state);
}
BENCHMARK_CAPTURE(BM_present_frame_unchanged, nothing_hovered, NOTHING_HOVERED);
BENCHMARK_CAPTURE(BM_present_frame_unchanged, menu_hovered, MENU_HOVERED);

// A whole frame that changes nothing, without its rest(1): the work and the comparison.
static void BM_idle_frame(benchmark::State &state, pointer_place place)
{
  show_settled_frame(place);
  for (auto _ : state) {
    frame_work();
    present_frame();
    benchmark::ClobberMemory();
  }
  fail_if_presented(state);
}
BENCHMARK_CAPTURE(BM_idle_frame, nothing_hovered, NOTHING_HOVERED);
BENCHMARK_CAPTURE(BM_idle_frame, menu_hovered, MENU_HOVERED);

static void BM_present_to_memory(benchmark::State &state)
{
  deal_board_once();
  for (auto _ : state) {
    present();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SCREEN_W_PX * SCREEN_H_PX * 3));
}
BENCHMARK(BM_present_to_memory);

BENCHMARK_MAIN();
