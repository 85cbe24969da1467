// The link to the X display: start-up failures named, a lost server or a refused request
// reported in one line, and shared memory that the server cannot reach, or finds another
// program's under the game's id, turned down.
#include "desktop/display_link.h"

#include <allegro.h>
#include <xalleg.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shmproto.h>
#include <dlfcn.h>
#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "desktop/quit_signals.h"

static std::atomic<int> display_left{0};
static std::atomic<int> ending_status{-1};  // -1 until let_go_of_display

void let_go_of_display(int status)
{
  int before = -1;
  while (before < status && !ending_status.compare_exchange_weak(before, status)) {
  }
}

bool game_is_ending()
{
  return quit_signal_came() || ending_status.load() >= 0;
}

bool is_game_window(Window w)
{
  return w != None && (w == _xwin.window || w == _xwin.wm_window);
}

// "ukladanka: WHAT on the X display :N", said by the first thread here, which ends the program.
// exit() would run the library's clean-up, which talks to a server that is gone or refusing,
// and waits for the very thread that may be here (often the library's input thread while the
// main thread draws); _exit ends every thread at once. A game already on its way out when its
// display or its window went ends as it meant to, silently; one that a quit signal ends, at
// any moment, with status 0 and silently.
void leave_for_display(Display *dpy, const char *what, bool display_or_window_gone)
{
  if (display_left.exchange(1) != 0)
    for (;;)
      pause();  // a second thread that met the same end waits for the first one's _exit
  if (quit_signal_came())
    _exit(0);
  if (display_or_window_gone && game_is_ending())
    _exit(ending_status.load());
  std::fprintf(stderr, "ukladanka: %s on the X display %s\n", what, DisplayString(dpy));
  _exit(1);
}

// Xlib calls this from whichever thread met the dead connection, and ends the program if it
// returns.
static int on_lost_link(Display *dpy)
{
  leave_for_display(dpy, "lost the connection");
}

// Xlib's own handler prints five lines and exits through the library's clean-up; the game can
// carry on after no error (the library checks none of its requests), so it says one line. A
// request on a window that another program destroyed fails before the game may have seen it
// go; either way the player reads the same line. Once the game is ending, the library has
// forgotten its windows, and a window refused is one of them.
static int on_x_error(Display *dpy, XErrorEvent *e)
{
  bool about_a_window = e->error_code == BadWindow || e->error_code == BadDrawable;
  if (about_a_window && (game_is_ending() || is_game_window(e->resourceid)))
    leave_for_display(dpy, WINDOW_DESTROYED);
  char error[160];
  char request[80];
  std::string number = std::to_string(e->request_code);
  XGetErrorText(dpy, e->error_code, error, sizeof error);
  XGetErrorDatabaseText(dpy, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  leave_for_display(dpy, ("the X server refused request " + std::string(request) + ": " + error).c_str(), false);
}

void watch_display_link()
{
  XSetIOErrorHandler(on_lost_link);
  XSetErrorHandler(on_x_error);
}

static bool shared_memory_refused = false;
static int shared_memory_requests = 0;  // the major request code of the shared-memory extension
static XErrorHandler game_handler = nullptr;

// The attach's own refusal is the stand-in's to take; any other error that its wait meets (an
// earlier request refused) is the game's.
static int on_attach_error(Display *dpy, XErrorEvent *e)
{
  if (e->request_code != shared_memory_requests || e->minor_code != X_ShmAttach)
    return game_handler(dpy, e);
  shared_memory_refused = true;
  return 0;
}

// Another program's segment may go by the game's id where the server looks for it (the game in
// an IPC namespace of its own, the server in another): an attach of it "succeeds", and the
// window would show that program's memory. So the game writes two pixels of its own choosing,
// a value and its complement, into its memory, has the server copy them out of what it
// attached onto a pixmap, and reads them back: pixels that another program's memory holds at
// the very place, by chance, are most unlikely. (The library attached its memory read-only for
// the server, which may read it but not write it.) Memory not the game's, the server lets go.
static Bool keep_only_game_memory(Display *dpy, XShmSegmentInfo *segment)
{
  XImage *mine = XShmCreateImage(dpy, _xwin.visual, _xwin.window_depth, ZPixmap, segment->shmaddr, segment, 2, 1);
  auto chosen = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
  XPutPixel(mine, 0, 0, chosen);
  XPutPixel(mine, 1, 0, ~chosen);
  Pixmap copy = XCreatePixmap(dpy, _xwin.window, 2, 1, _xwin.window_depth);
  XShmPutImage(dpy, copy, _xwin.gc, mine, 0, 0, 0, 0, 2, 1, False);
  XImage *seen = XGetImage(dpy, copy, 0, 0, 2, 1, AllPlanes, ZPixmap);
  bool own = seen && XGetPixel(seen, 0, 0) == XGetPixel(mine, 0, 0) && XGetPixel(seen, 1, 0) == XGetPixel(mine, 1, 0);
  XFreePixmap(dpy, copy);
  XDestroyImage(mine);  // the image's own record only: its pixels are the game's segment
  if (seen)
    XDestroyImage(seen);
  if (!own)
    XShmDetach(dpy, segment);
  return own;
}

// The library draws through an image in shared memory when the display is local, and attaches
// it with no way back: where the X server cannot reach the segment (the game in a container
// with an IPC namespace of its own) the server refuses the attach, and the game could not
// start. The library calls XShmAttach through the dynamic linker, so the game's own comes
// first: it asks the real one and waits for the server's answer. Told no, or finding that the
// server attached another program's segment, the library falls back to plain images, as other
// X programs do. It is called while the library starts its window, holding its lock, so no
// other thread meets an X error meanwhile. (XShm.h declares it with C linkage, which this
// definition takes.)
Bool XShmAttach(Display *dpy, XShmSegmentInfo *segment)
{
  // The game's own attachment keeps the segment alive, and Linux lets the server attach it
  // still: marked before anyone else sees it, it goes when the last holder lets go, however
  // the game ends. Only a game killed between the library's shmget and shmat leaves one.
  shmctl(segment->shmid, IPC_RMID, nullptr);
  static const auto real = reinterpret_cast<Bool (*)(Display *, XShmSegmentInfo *)>(dlsym(RTLD_NEXT, "XShmAttach"));
  int unused = 0;
  if (!real || !XQueryExtension(dpy, "MIT-SHM", &shared_memory_requests, &unused, &unused))
    return False;
  shared_memory_refused = false;
  game_handler = XSetErrorHandler(on_attach_error);
  Bool sent = real(dpy, segment);
  XSync(dpy, False);
  XSetErrorHandler(game_handler);
  if (!sent || shared_memory_refused)
    return False;
  return keep_only_game_memory(dpy, segment);
}

// The library maps its window and then waits for it to be shown for as long as it takes,
// looking for the event with this call, holding its lock. A window manager that was starting
// as the window asked to be shown may have taken the request and never answer it: the window
// asks again every MAP_RETRY, for its size too, which a window manager now running answers,
// and after MAP_ASKS requests the game says so and ends. Nothing else in the game asks for a
// MapNotify this way.
constexpr std::chrono::milliseconds MAP_RETRY{500};
constexpr int MAP_ASKS = 10;  // 5 s

Bool XCheckTypedEvent(Display *dpy, int type, XEvent *e)
{
  static const auto real = reinterpret_cast<Bool (*)(Display *, int, XEvent *)>(dlsym(RTLD_NEXT, "XCheckTypedEvent"));
  static std::chrono::steady_clock::time_point asked_at;  // the window's latest request to be shown
  static int asks = 0;                                    // of this wait; 0 between waits
  Bool found = real(dpy, type, e);
  auto now = std::chrono::steady_clock::now();
  // The wait ends with the managed window's own MapNotify; the drawing window inside it is
  // mapped first, and its MapNotify neither ends the wait nor counts as an answer.
  bool shown = found && e->xmap.event == _xwin.wm_window;
  if (type != MapNotify || _xwin.wm_window == None || (!shown && asks > 0 && now - asked_at < MAP_RETRY))
    return found;
  asks = shown ? 0 : asks + 1;
  asked_at = now;
  if (asks > MAP_ASKS)
    leave_for_display(dpy, "no window manager showed the window", false);
  if (asks > 1) {
    // The size went to the same window manager as the map, and was lost with it.
    XResizeWindow(dpy, _xwin.wm_window, _xwin.window_width, _xwin.window_height);
    XMapWindow(dpy, _xwin.wm_window);
  }
  return found;
}

const char *on_display(const char *what)
{
  static char line[256];
  std::snprintf(line, sizeof line, "%s on the X display %s", what, XDisplayName(nullptr));
  return line;
}

const char *display_start_failure()
{
  static char line[256];
  const char *name = XDisplayName(nullptr);  // as the user named it (DISPLAY), or ""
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
