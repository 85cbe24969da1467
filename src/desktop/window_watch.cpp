// The window watch: the game's windows seen from a connection of its own.
#include "desktop/window_watch.h"

#include <allegro.h>
#include <xalleg.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "desktop/display_link.h"

static Display *watch_link = nullptr;   // the watch's own connection; the watch thread's alone while it runs
static Window top_window = None;        // _xwin.wm_window, the window the window manager handles
static Window drawing_window = None;    // _xwin.window, inside it, where the library takes its input
static int stop_watch[2] = {-1, -1};    // stop_window_watch writes, the watch thread wakes
static pthread_t watch_thread;
static bool watching = false;

// The buttons the game plays with, as X names them and as its button state shows them.
struct pointer_button {
  unsigned int button, mask;
};
constexpr pointer_button GAME_BUTTONS[] = {{Button1, Button1Mask}, {Button2, Button2Mask}, {Button3, Button3Mask}};

// A release sent to the library's window goes through the library's own event handling: a
// button written up into the library's state by hand would come back with its next motion
// event, which reports the buttons as the library last saw them go.
static void send_release(const pointer_button &b, Window root, int x, int y, int root_x, int root_y,
                         unsigned int state)
{
  XEvent e = {};
  e.xbutton.type = ButtonRelease;
  e.xbutton.window = drawing_window;
  e.xbutton.root = root;
  e.xbutton.time = CurrentTime;
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.x_root = root_x;
  e.xbutton.y_root = root_y;
  e.xbutton.state = state | b.mask;  // the state just before the release, as X reports it
  e.xbutton.button = b.button;
  e.xbutton.same_screen = True;
  XSendEvent(watch_link, drawing_window, False, ButtonReleaseMask, &e);
}

// The window is back in view, in focus or under the pointer. A button let go while it was
// out of sight was let go where the library could not see it, and the library still holds
// it: every button that is up now is let go for the library too. For a button the library
// already has up the release changes nothing (it calls the game's mouse handler only for a
// change), so the game's own view of the buttons need not be read here.
static void catch_up_buttons()
{
  Window root, child;
  int root_x, root_y, x, y;
  unsigned int state;
  XQueryPointer(watch_link, drawing_window, &root, &child, &root_x, &root_y, &x, &y, &state);
  for (const pointer_button &b : GAME_BUTTONS) {
    if (!(state & b.mask))
      send_release(b, root, x, y, root_x, root_y, state);
  }
  XFlush(watch_link);
}

static void on_window_event(const XEvent &e)
{
  switch (e.type) {
  case DestroyNotify:
    // The library forgets its window (None) before its request to destroy it leaves: a
    // window that the library closed itself (its crash handler does, without the game's
    // shut-down) is not taken for one destroyed from outside.
    if (_xwin.window != None)
      leave_for_display(watch_link, WINDOW_DESTROYED);
    break;
  case MapNotify:
  case FocusIn:
  case EnterNotify:
    catch_up_buttons();
    break;
  }
}

// Reads every event the connection holds, then sleeps until the server sends more or
// stop_window_watch wakes it.
static void *watch_window(void *)
{
  pollfd woken_by[2] = {{ConnectionNumber(watch_link), POLLIN, 0}, {stop_watch[0], POLLIN, 0}};
  for (;;) {
    while (XPending(watch_link) > 0) {
      XEvent e;
      XNextEvent(watch_link, &e);
      on_window_event(e);
    }
    if (poll(woken_by, 2, -1) < 0 && errno != EINTR)
      return nullptr;
    if (woken_by[1].revents != 0)
      return nullptr;
  }
}

// The thread takes no signal, so the quit signals go to the main thread's handler and never
// cut the watch's poll() short.
static bool start_watch_thread()
{
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool started = pthread_create(&watch_thread, nullptr, watch_window, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

void start_window_watch()
{
  top_window = _xwin.wm_window;
  drawing_window = _xwin.window;
  watch_link = XOpenDisplay(DisplayString(_xwin.display));
  if (!watch_link)
    return;
  if (pipe2(stop_watch, O_CLOEXEC) != 0) {
    XCloseDisplay(watch_link);
    watch_link = nullptr;
    return;
  }
  XSelectInput(watch_link, top_window, StructureNotifyMask | FocusChangeMask);
  XSelectInput(watch_link, drawing_window, StructureNotifyMask | EnterWindowMask);
  // A window destroyed before this point fails the selection, with the same line.
  XSync(watch_link, False);
  watching = start_watch_thread();
}

void stop_window_watch()
{
  if (watching) {
    char stop = 1;
    while (write(stop_watch[1], &stop, 1) < 0 && errno == EINTR) {
    }
    pthread_join(watch_thread, nullptr);
    watching = false;
  }
  if (watch_link)
    XCloseDisplay(watch_link);
  watch_link = nullptr;
  for (int &fd : stop_watch) {
    if (fd >= 0)
      close(fd);
    fd = -1;
  }
}
