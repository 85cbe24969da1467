// Start-up and shut-down of the game.
#include "shell/startup.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "desktop/data_files.h"
#include "desktop/display_link.h"
#include "desktop/quit_signals.h"
#include "desktop/sound_card.h"
#include "desktop/window_identity.h"
#include "desktop/window_watch.h"
#include "shell/clock.h"
#include "shell/input.h"
#include "shell/presentation.h"
#include "shell/resources.h"

static bool library_up = false;

// A start-up step failed: say what and stop; exit runs shut_down, which gives back what was taken.
[[noreturn]] static void fail_start(const char *what, const char *detail)
{
  std::fprintf(stderr, "ukladanka: %s%s%s\n", what, detail[0] ? ": " : "", detail);
  let_go_of_display(1);
  // NOLINTNEXTLINE(concurrency-mt-unsafe): only the main thread calls exit; the others end with _exit
  std::exit(1);
}

static void start_library()
{
  name_window();
  hold_quit_signals();
  watch_display_link();
  // Without a display the library's own start fails here; going on would crash in
  // install_keyboard, so this is where a missing display is reported.
  if (_install_allegro_version_check(SYSTEM_AUTODETECT, &errno, atexit, MAKE_VERSION(4, 4, 2)) != 0)
    fail_start(display_start_failure(), allegro_error);
  library_up = true;
  // Registered after the library's own close, so run before it: an exit from anywhere on the
  // main thread releases the resources while the library is still up to take them back.
  // NOLINTNEXTLINE(cert-err33-c): it fails only out of memory, and the library has registered its own close
  std::atexit(shut_down);
  catch_quit_signals();
  install_keyboard();
  install_mouse();
  install_input_handlers();
  set_color_depth(24);
  // A window manager reads the icon as it is asked to show the window, which set_gfx_mode does.
  show_window_icon();
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_W_PX, SCREEN_H_PX, 0, 0) != 0)
    fail_start(on_display("cannot open a 480x360 window in 24-bit colour"), allegro_error);
  watch_window();
  // The window is presented only when a frame changed it, so a pointer that the library drew
  // into it would stay there, and leave its old background behind when it moves. Where the
  // window system can draw the pointer itself, it does.
  enable_hardware_cursor();
  quiet_sound_library();
  install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "");  // no sound card: the game plays silently
  srand(static_cast<unsigned>(time(nullptr)));
  start_clock();
  set_close_button_callback(on_close_button);
  set_volume(255, 255);
}

void init_game()
{
  start_library();
  if (const char *bitmap = create_bitmaps())
    fail_start("cannot create", bitmap);
  data_refusal refusal;
  int refused = load_data_files("", &refusal);
  if (refused >= 0) {
    char detail[sizeof refusal.why + 64];
    std::snprintf(detail, sizeof detail, "%s: %s", DATA_FILES[refused].name, refusal.why);
    fail_start("cannot load data file", detail);
  }
  // Said once everything is there, so that a failed start still says one line only.
  report_missing_sound_card();
}

void shut_down()
{
  // The library is about to close the window, which the watch would take for one destroyed.
  let_go_of_display(0);
  release_presentation();
  release_resources();
  if (library_up)
    allegro_exit();
  library_up = false;
}
