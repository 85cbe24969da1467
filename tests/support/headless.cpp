#include "support/headless.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "shell/input.h"
#include "desktop/data_files.h"
#include "shell/main_loop.h"
#include "desktop/quit_signals.h"
#include "shell/presentation.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/boards.h"

std::atomic<int> presentations{0};
std::function<void(int)> on_presentation;
std::function<void(BITMAP *, int, int, int, int)> on_screen_copy;
static bool fonts_are_builtin = false;  // the plain stand-ins borrow the library's font

void start_headless_library()
{
  static bool started = false;
  if (!started) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      std::fprintf(stderr, "cannot start the library headless\n");
      std::abort();
    }
    set_color_depth(24);
    started = true;
  }
}

void create_game_bitmaps()
{
  if (const char *failed = create_bitmaps()) {
    std::fprintf(stderr, "cannot create %s\n", failed);
    std::abort();
  }
  clear_to_color(panel_save, 0);
  clear_to_color(info_panel, 0);
  screen = create_bitmap(480, 360);
  clear_to_color(screen, 0);
  // The window shows what no frame presented: the first frame presents.
  window_may_differ();
  uptime_ticks.fetch_add(1);
}

void load_game_assets()
{
  fonts_are_builtin = false;
  int refused = load_data_files(ASSETS_DIR);
  if (refused >= 0) {
    std::fprintf(stderr, "cannot load %s from %s: %s\n", DATA_FILES[refused].name, ASSETS_DIR, data_file_reason);
    std::abort();
  }
}

void use_plain_assets(int red, int green, int blue)
{
  art_sheet = create_bitmap(750, 522);
  clear_to_color(art_sheet, makecol(red, green, blue));
  insert_strip = create_bitmap(1110, 262);
  clear_to_color(insert_strip, makecol(red, green, blue));
  font_large = font;
  font_small = font;
  fonts_are_builtin = true;
  snd_tile = create_sample(16, 0, 22050, 64);
  snd_done = create_sample(16, 0, 22050, 64);
  snd_sweep = create_sample(16, 0, 22050, 64);
}

void release_game_bitmaps()
{
  release_resources();
  destroy_bitmap(screen);
  screen = nullptr;
}

void release_game_assets()
{
  BITMAP **bitmaps[] = {&art_sheet, &insert_strip};
  for (BITMAP **b : bitmaps) {
    if (*b) destroy_bitmap(*b);
    *b = nullptr;
  }
  FONT **fonts[] = {&font_large, &font_small};
  for (FONT **f : fonts) {
    if (*f && !fonts_are_builtin) destroy_font(*f);
    *f = nullptr;
  }
  fonts_are_builtin = false;
  SAMPLE **samples[] = {&snd_tile, &snd_done, &snd_sweep};
  for (SAMPLE **s : samples) {
    if (*s) destroy_sample(*s);
    *s = nullptr;
  }
}

// The screen gets a vtable of its own whose copy-in counts presentations (a copy between two
// memory bitmaps of one depth goes through the destination's blit_to_self).
static GFX_VTABLE counting_vtable;
static void (*memory_blit)(BITMAP *, BITMAP *, int, int, int, int, int, int);
static int ticks_per_copy = 0;

static void counting_blit(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h)
{
  memory_blit(src, dst, sx, sy, dx, dy, w, h);
  if (src == buffer && w == 480 && h == 360) {
    int n = ++presentations;
    ticks.fetch_add(ticks_per_copy);
    if (on_presentation)
      on_presentation(n);
  }
  if (on_screen_copy)
    on_screen_copy(src, sx, sy, w, h);
}

void count_presentations(int ticks_per_presentation)
{
  presentations = 0;
  ticks_per_copy = ticks_per_presentation;
  if (screen->vtable != &counting_vtable) {
    counting_vtable = *screen->vtable;
    memory_blit = counting_vtable.blit_to_self;
    counting_vtable.blit_to_self = counting_blit;
    screen->vtable = &counting_vtable;
  }
}

void start_game(int new_level, const int *arrangement)
{
  level = new_level;
  setup_level();
  shuffle_board();
  if (arrangement) {
    for (int k = 0; k < cell_count; k++)
      board[k] = arrangement[k];
  }
  draw_new_board();
}

void set_mouse(int x, int y, int buttons)
{
  mouse_x = x;
  mouse_y = y;
  mouse_b = buttons;
}

void set_mouse(window_point at, int buttons)
{
  set_mouse(at.x, at.y, buttons);
}

release_after_snapshot::release_after_snapshot(int buttons)
{
  thread_ = std::thread([this, buttons] {
    while (!stop_) {
      if (*static_cast<volatile int *>(&last_mouse_b) == buttons) {
        mouse_b = 0;
        return;
      }
      std::this_thread::yield();
    }
  });
}

release_after_snapshot::~release_after_snapshot()
{
  stop_ = true;
  thread_.join();
}

std::function<void(int)> on_rest;
static int rest_calls = 0;
static long simulated_ms = 0;

static void simulated_rest(unsigned int ms, void (*)(void))
{
  constexpr long MS_PER_TICK = 1000 / TICKS_PER_SECOND;
  for (unsigned int i = 0; i < ms; i++) {
    if (++simulated_ms % MS_PER_TICK == 0) {
      ticks.fetch_add(1);
      uptime_ticks.fetch_add(1);
    }
  }
  int n = ++rest_calls;
  if (on_rest)
    on_rest(n);
}

// rest() asks the timer driver when there is one, so a driver of its own with only a rest
// takes the calls (no timer is installed headless, so nothing else asks it for anything).
static TIMER_DRIVER simulated_driver = [] {
  TIMER_DRIVER d{};
  d.name = d.desc = d.ascii_name = "simulated";
  d.rest = simulated_rest;
  return d;
}();

simulated_timer::simulated_timer() : real_(timer_driver)
{
  rest_calls = 0;
  simulated_ms = 0;
  timer_driver = &simulated_driver;
}

simulated_timer::~simulated_timer()
{
  timer_driver = real_;
  on_rest = nullptr;
}

int simulated_timer::rests() const
{
  return rest_calls;
}

long simulated_timer::elapsed_ms() const
{
  return simulated_ms;
}

ticking_clock::ticking_clock()
{
  thread_ = std::thread([this] {
    while (!stop_) {
      ticks.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
}

ticking_clock::~ticking_clock()
{
  stop_ = true;
  thread_.join();
}

bool pixel_is(BITMAP *bmp, int x, int y, int r, int g, int b)
{
  return getpixel(bmp, x, y) == makecol(r, g, b);
}

void library_mouse(int x, int y, int buttons)
{
  int flags = 0;
  constexpr int DOWN[3] = {MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN};
  for (int i = 0; i < 3; i++) {
    if ((buttons & 1 << i) && !(mouse_b & 1 << i))
      flags |= DOWN[i];
  }
  set_mouse(x, y, buttons);
  on_mouse_event(flags);
}

void reset_shared_state()
{
  on_presentation = nullptr;
  on_rest = nullptr;
  on_screen_copy = nullptr;
  set_mouse(0, 0, 0);
  for (int k = 0; k < KEY_MAX; k++)
    key[k] = 0;
  close_requested = 0;
  quit_signalled = 0;
  latched_press = 0;  // a press latched by one test is no tap in the next
  last_mouse_x = last_mouse_y = last_mouse_b = 0;
  hot_item = ITEM_NONE;
  ticks = 0;
  level = 1;
  setup_level();
  tiles_in_place = 0;
  pulse_level = 0;
  pulse_falling = 0;
  std::fill(board, board + MAX_CELLS, 0);
}

void headless_game::SetUp()
{
  start_headless_library();
  create_game_bitmaps();
  load_art();
  count_presentations();
  reset_shared_state();
}

void headless_game::TearDown()
{
  reset_shared_state();
  release_game_assets();
  release_game_bitmaps();
}

void game_in_play::SetUp()
{
  headless_game::SetUp();
  start_game(1, TWO_SWAPPED.data());
  presentations = 0;
}
