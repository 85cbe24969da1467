// The link to the X display: start-up failures named, a lost server reported.
#include "desktop/display_link.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

static std::atomic<int> link_lost{0};

// Xlib calls this from whichever thread met the dead connection (often the library's input
// thread while the main thread draws) and ends the program if it returns. exit() would run
// the library's clean-up, which talks to the dead server and waits for the very thread that
// may be here; _exit ends every thread at once.
static int on_lost_link(Display *dpy)
{
  if (link_lost.exchange(1) == 0) {
    std::fprintf(stderr, "ukladanka: lost the connection to the X display %s\n", DisplayString(dpy));
    _exit(1);
  }
  // A second thread that met the same dead connection waits for the first one's _exit.
  for (;;)
    pause();
}

void watch_display_link()
{
  XSetIOErrorHandler(on_lost_link);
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
