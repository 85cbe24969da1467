// The headless game: the game's bitmaps and data files, the counted screen, a new game from a
// given arrangement, and the program-wide state put back between tests.
#include "support/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "desktop/data_files.h"
#include "desktop/quit_signals.h"
#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "shell/clock.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/presentation.h"
#include "shell/resources.h"
#include "support/boards.h"

std::atomic<int> presentations{0};
std::function<void(int)> on_presentation;
std::function<void(BITMAP *, int, int, int, int)> on_screen_copy;
static bool fonts_are_builtin = false;  // the plain stand-ins borrow the library's font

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
  release_presentation();
}

void load_game_assets()
{
  fonts_are_builtin = false;
  data_refusal refusal;
  int refused = load_data_files(ASSETS_DIR, &refusal);
  if (refused >= 0) {
    std::fprintf(stderr, "cannot load %s from %s: %s\n", DATA_FILES[refused].name, ASSETS_DIR, refusal.why);
    std::abort();
  }
}

// The size that a committed PNG picture's header gives (width and height big-endian at bytes
// 16 and 20): a stand-in of that size covers every region the game copies from the picture.
static void committed_picture_size(const char *name, int *w, int *h)
{
  unsigned char header[24] = {};
  std::ifstream(std::string(ASSETS_DIR) + "/" + name, std::ios::binary).read(reinterpret_cast<char *>(header), 24);
  auto big_endian = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  *w = big_endian(16);
  *h = big_endian(20);
  if (*w <= 0 || *h <= 0) {
    std::fprintf(stderr, "cannot read the size of %s in %s\n", name, ASSETS_DIR);
    std::abort();
  }
}

void use_plain_assets(int red, int green, int blue)
{
  for (const data_file &f : DATA_FILES) {
    switch (f.kind) {
    case PNG_PICTURE: {
      int w = 0, h = 0;
      committed_picture_size(f.name, &w, &h);
      *f.picture = create_bitmap(w, h);
      clear_to_color(*f.picture, makecol(red, green, blue));
      break;
    }
    case PCX_FONT:
      *f.font = font;
      break;
    case WAV_SAMPLE:
      *f.sample = create_sample(16, 0, 22050, 64);
      break;
    }
  }
  fonts_are_builtin = true;
}

// The plain stand-ins borrow the library's own font, which is not the game's to destroy.
void release_game()
{
  for (const data_file &f : DATA_FILES)
    if (fonts_are_builtin && f.font)
      *f.font = nullptr;
  fonts_are_builtin = false;
  release_presentation();
  release_resources();
  destroy_bitmap(screen);
  screen = nullptr;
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
  if (!arrangement) {
    new_game();
    return;
  }
  // The game's own new game, with the given arrangement in place of the shuffle's.
  setup_level();
  std::copy(arrangement, arrangement + cell_count, board);
  draw_new_board();
}

bool screen_shows_buffer()
{
  for (int y = 0; y < buffer->h; y++) {
    if (std::memcmp(screen->line[y], buffer->line[y], 3 * buffer->w) != 0)
      return false;
  }
  return true;
}

bool pixel_is(BITMAP *bmp, int x, int y, int r, int g, int b)
{
  return getpixel(bmp, x, y) == makecol(r, g, b);
}

void reset_shared_state()
{
  on_presentation = nullptr;
  on_rest = nullptr;
  on_screen_copy = nullptr;
  set_mouse(0, 0, 0);
  for (int k = 0; k < KEY_MAX; k++)
    key[k] = 0;
  forget_input();  // a press latched by one test is no tap in the next
  quit_signalled = 0;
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
  release_game();
}

void game_in_play::SetUp()
{
  headless_game::SetUp();
  start_game(1, TWO_SWAPPED.data());
  presentations = 0;
}
