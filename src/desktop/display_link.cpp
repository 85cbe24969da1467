// The link to the X display: start-up failures named, a lost server or a refused request
// reported in one line.
#include "desktop/display_link.h"

#include <allegro.h>
#include <xalleg.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

static std::atomic<int> display_left{0};

// The first thread here says why and ends the program. exit() would run the library's
// clean-up, which talks to a server that is gone or refusing, and waits for the very thread
// that may be here (often the library's input thread while the main thread draws); _exit
// ends every thread at once.
[[noreturn]] static void say_and_leave(const char *line)
{
  if (display_left.exchange(1) == 0) {
    std::fprintf(stderr, "ukladanka: %s\n", line);
    _exit(1);
  }
  // A second thread that met the same end waits for the first one's _exit.
  for (;;)
    pause();
}

void leave_for_display(Display *dpy, const char *what)
{
  char line[512];
  std::snprintf(line, sizeof line, "%s on the X display %s", what, DisplayString(dpy));
  say_and_leave(line);
}

// Xlib calls this from whichever thread met the dead connection, and ends the program if it
// returns.
static int on_lost_link(Display *dpy)
{
  char line[512];
  std::snprintf(line, sizeof line, "lost the connection to the X display %s", DisplayString(dpy));
  say_and_leave(line);
}

// A request on a window that another program destroyed fails before the window watch may
// have seen it go; either way the player reads the same line.
static bool names_game_window(const XErrorEvent *e)
{
  bool about_a_window = e->error_code == BadWindow || e->error_code == BadDrawable;
  return about_a_window && e->resourceid != None &&
         (e->resourceid == _xwin.window || e->resourceid == _xwin.wm_window);
}

// Xlib's own handler prints five lines and exits through the library's clean-up; the game can
// carry on after no error (the library checks none of its requests), so it says one line.
static int on_x_error(Display *dpy, XErrorEvent *e)
{
  if (names_game_window(e))
    leave_for_display(dpy, WINDOW_DESTROYED);
  char error[160], number[16], request[80];
  XGetErrorText(dpy, e->error_code, error, sizeof error);
  std::snprintf(number, sizeof number, "%d", e->request_code);
  XGetErrorDatabaseText(dpy, "XRequest", number, number, request, sizeof request);
  char what[320];
  std::snprintf(what, sizeof what, "the X server refused request %s: %s", request, error);
  leave_for_display(dpy, what);
}

void watch_display_link()
{
  XSetIOErrorHandler(on_lost_link);
  XSetErrorHandler(on_x_error);
}

// The display as the user named it (DISPLAY), or "" when none is named.
static const char *display_name()
{
  return XDisplayName(nullptr);
}

const char *on_display(const char *what)
{
  static char line[256];
  std::snprintf(line, sizeof line, "%s on the X display %s", what, display_name());
  return line;
}

const char *display_start_failure()
{
  static char line[256];
  const char *name = display_name();
  if (!name || !name[0])
    return "no X display: DISPLAY is not set";
  Display *dpy = XOpenDisplay(name);
  if (!dpy) {
    std::snprintf(line, sizeof line, "cannot open the X display %s", name);
    return line;
  }
  XCloseDisplay(dpy);
  return on_display("cannot start the Allegro library");
}
