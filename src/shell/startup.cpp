// Start-up, clock, hold loops and shut-down of the game.
#include "shell/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "puzzle/slides.h"
#include "screens/instructions.h"
#include "shell/window_identity.h"
#include "shell/display_link.h"
#include "shell/input_latch.h"
#include "shell/quit_signals.h"
#include "shell/sound_card.h"
#include "shell/presentation.h"
#include "shell/data_files.h"

BITMAP *buffer = nullptr;
BITMAP *panel_save = nullptr;
BITMAP *info_panel = nullptr;
BITMAP *shown_areas = nullptr;
BITMAP *art_sheet = nullptr;
BITMAP *insert_strip = nullptr;
FONT *font_large = nullptr;
FONT *font_small = nullptr;
SAMPLE *snd_tile = nullptr;
SAMPLE *snd_done = nullptr;
SAMPLE *snd_sweep = nullptr;
std::atomic<std::int32_t> ticks{0};
std::atomic<std::int32_t> uptime_ticks{0};
std::atomic<int> close_requested{0};

// Releases whatever has been acquired so far, in the order of a normal shut-down.
static void release_resources()
{
  BITMAP **bitmaps[] = {&buffer, &art_sheet, &insert_strip, &panel_save, &info_panel, &shown_areas};
  for (BITMAP **b : bitmaps) {
    if (*b) destroy_bitmap(*b);
    *b = nullptr;
  }
  SAMPLE **samples[] = {&snd_tile, &snd_done, &snd_sweep};
  for (SAMPLE **s : samples) {
    if (*s) destroy_sample(*s);
    *s = nullptr;
  }
  FONT **fonts[] = {&font_large, &font_small};
  for (FONT **f : fonts) {
    if (*f) destroy_font(*f);
    *f = nullptr;
  }
}

// A start-up step failed: say what, give back what was taken, and stop.
[[noreturn]] static void fail_start(const char *what, const char *detail)
{
  std::fprintf(stderr, "ukladanka: %s%s%s\n", what, detail[0] ? ": " : "", detail);
  release_resources();
  allegro_exit();
  std::exit(1);
}

// A data file that cannot be had stops the game, naming the file and the reason.
static void check_data_file(const void *loaded, int file)
{
  if (loaded) return;
  char detail[sizeof data_file_reason + 64];
  std::snprintf(detail, sizeof detail, "%s: %s", DATA_FILES[file].name, data_file_reason);
  fail_start("cannot load data file", detail);
}

static void start_library()
{
  set_window_identity();
  hold_quit_signals();
  watch_display_link();
  // Without a display the library's own start fails here; going on would crash in
  // install_keyboard, so this is where a missing display is reported.
  if (_install_allegro_version_check(SYSTEM_AUTODETECT, &errno, atexit, MAKE_VERSION(4, 4, 2)) != 0)
    fail_start(display_start_failure(), allegro_error);
  catch_quit_signals();
  install_keyboard();
  install_mouse();
  install_input_latches();
  set_color_depth(24);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_W_PX, SCREEN_H_PX, 0, 0) != 0)
    fail_start(on_display("cannot open a 480x360 window in 24-bit colour"), allegro_error);
  // The window is presented only when a frame changed it, so a pointer that the library drew
  // into it would stay there, and leave its old background behind when it moves. Where the
  // window system can draw the pointer itself, it does.
  enable_hardware_cursor();
  init_empty_colour();
  quiet_sound_library();
  install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "");  // no sound card: the game plays silently
  srand(static_cast<unsigned>(time(nullptr)));
  install_timer();
  install_int_ex(on_tick, BPS_TO_TIMER(TICKS_PER_SECOND));
  set_close_button_callback(on_close_button);
  set_volume(255, 255);
}

static void create_bitmaps()
{
  buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  if (!buffer) fail_start("cannot create the back buffer", "");
  // draw_new_board reads (160, 20) to tell whether an old board is on show: it must be 0 at first.
  clear_to_color(buffer, 0);
  panel_save = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  if (!panel_save) fail_start("cannot create the panel bitmap", "");
  info_panel = create_bitmap(SCREEN_W_PX, INFO_HEIGHT);
  if (!info_panel) fail_start("cannot create the instructions bitmap", "");
  shown_areas = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  if (!shown_areas) fail_start("cannot create the bitmap of the window's pixels", "");
}

// Loaded last, with the library up: pictures take the pixel layout of the window.
static void load_data_files()
{
  check_data_file(art_sheet = load_picture_file(ART_SHEET_FILE, ""), ART_SHEET_FILE);
  check_data_file(insert_strip = load_picture_file(INSERT_STRIP_FILE, ""), INSERT_STRIP_FILE);
  check_data_file(font_large = load_font_file(LARGE_FONT_FILE, ""), LARGE_FONT_FILE);
  check_data_file(font_small = load_font_file(SMALL_FONT_FILE, ""), SMALL_FONT_FILE);
  check_data_file(snd_tile = load_sample_file(TILE_SOUND_FILE, ""), TILE_SOUND_FILE);
  check_data_file(snd_done = load_sample_file(DONE_SOUND_FILE, ""), DONE_SOUND_FILE);
  check_data_file(snd_sweep = load_sample_file(SWEEP_SOUND_FILE, ""), SWEEP_SOUND_FILE);
}

void init_game()
{
  start_library();
  create_bitmaps();
  load_data_files();
  // Said once everything is there, so that a failed start still says one line only.
  report_missing_sound_card();
}

void on_tick()
{
  ticks.fetch_add(1);
  uptime_ticks.fetch_add(1);
}
END_OF_FUNCTION(on_tick)

void on_close_button()
{
  close_requested.store(1);
}
END_OF_FUNCTION(on_close_button)

void present()
{
  // A pointer that the library draws itself must be off the window while the copy lands;
  // with the window system's pointer this does nothing.
  scare_mouse();
  blit(buffer, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
  unscare_mouse();
  window_shows_buffer();
}

// The holds count their own passes into the same counter as the timer, so a fast screen
// ends them after 100 (or 3) presentations and a slow one after half a second (or 15 ms).
static void hold_until(std::int32_t bound)
{
  ticks.store(0);
  while (ticks.load() <= bound) {
    leave_if_signalled();
    present();
    ticks.fetch_add(1);
  }
}

void hold_long()
{
  hold_until(HOLD_LONG_BOUND);
}

void hold_short()
{
  hold_until(HOLD_SHORT_BOUND);
}

// Lets the mouse state move on inside a wait, on platforms where it has to be polled. Polling
// where it is not needed would switch the library into polling mode for good.
static void refresh_mouse()
{
  if (mouse_needs_poll())
    poll_mouse();
}

// A millisecond's sleep between two looks: the wait still ends within about a millisecond
// of its condition, and leaves the processor to others meanwhile. A signal ends the game.
static void pause_in_wait()
{
  refresh_mouse();
  rest(1);
  leave_if_signalled();
}

// A wait for a mouse button ends the game at once on a signal or the close button: the
// player may hold the button for as long as they like.
static void pause_in_button_wait()
{
  pause_in_wait();
  if (close_requested.load() != 0)
    leave_game();
}

void wait_for_press()
{
  if (mouse_b == 0)
    show_held_back_frame();
  while (mouse_b == 0)
    pause_in_button_wait();
}

void wait_for_release()
{
  if (mouse_b != 0)
    show_held_back_frame();
  while (mouse_b != 0)
    pause_in_button_wait();
}

void wait_for_ticks(int count)
{
  while (ticks.load() < count) {
    rest(1);
    leave_if_signalled();
  }
}

void shut_down()
{
  release_resources();
  allegro_exit();
}
