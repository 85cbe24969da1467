// The window watch: the game's windows seen in the library's own X events.
#include "desktop/window_watch.h"

// The standard headers first: Xlibint.h defines min and max as macros.
#include <atomic>
#include <vector>

#include <allegro.h>
#include <xalleg.h>
#include <X11/Xlibint.h>

#include "desktop/display_link.h"
#include "desktop/window_identity.h"

// The conversions of these events from the wire that the watch stands in front of.
using wire_to_event = Bool (*)(Display *, XEvent *, xEvent *);
static wire_to_event xlib_conversion[LASTEvent];

constexpr int WATCHED_EVENTS[] = {ButtonPress, ButtonRelease, EnterNotify, DestroyNotify};
constexpr unsigned GAME_BUTTONS = Button1Mask | Button2Mask | Button3Mask;

// A button as X's state masks show it; 0 for the wheel's buttons, which are never held.
static unsigned mask_of(unsigned button)
{
  return button >= Button1 && button <= Button3 ? Button1Mask << (button - Button1) : 0;
}

// Touched only with the display locked: by on_event, which Xlib calls so for every event in
// the order in which the library will read them, and by put_owed_releases.
static unsigned held_buttons = 0;  // down as the library will have them
// The crossings behind which the library is owed a release for the buttons let go unseen.
struct owed_release {
  Time time;
  Window window;
  unsigned buttons;
  unsigned pressed_after;  // the player pressed them again after the crossing
  bool put;                // in the queue behind its crossing
};
constexpr int OWED_MOST = 8;
static owed_release owed[OWED_MOST];
static int owed_count = 0;
// A window destroyed: 1 once the event has come, 2 once the library has handled every event
// that came with it or before it. Read by handle_input, in the library's input thread.
static std::atomic<int> window_destroyed{0};

// An event on its way into the library's queue.
static Bool on_event(Display *dpy, XEvent *e, xEvent *wire)
{
  if (!xlib_conversion[wire->u.u.type & 0x7f](dpy, e, wire)) return False;
  switch (e->type) {
  case ButtonPress:
    held_buttons |= mask_of(e->xbutton.button);
    for (int i = 0; i < owed_count; i++) owed[i].pressed_after |= mask_of(e->xbutton.button);
    break;
  case ButtonRelease:
    held_buttons &= ~mask_of(e->xbutton.button);
    break;
  case EnterNotify: {
    // The crossing carries the buttons as they are at that moment: one the library holds
    // and the server has up was let go where the window could not see it.
    unsigned let_go_unseen = held_buttons & ~e->xcrossing.state & GAME_BUTTONS;
    if (let_go_unseen && owed_count < OWED_MOST) {
      owed[owed_count++] = {e->xcrossing.time, e->xcrossing.window, let_go_unseen, 0, false};
      held_buttons &= ~let_go_unseen;
    }
    break;
  }
  case DestroyNotify:
    if (is_game_window(e->xdestroywindow.window) && window_destroyed.load() == 0) window_destroyed = 1;
    break;
  }
  return True;
}

// Adds a release of each of `buttons` at `at` in the queue.
static void add_releases(Display *dpy, unsigned buttons, Time time, std::vector<XEvent> &queue, std::size_t at)
{
  for (unsigned button = Button3; button >= Button1; button--) {
    if (!(buttons & mask_of(button))) continue;
    XEvent release = {};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = dpy;
    release.xbutton.window = _xwin.window;
    release.xbutton.time = time;
    release.xbutton.button = button;
    release.xbutton.same_screen = True;
    queue.insert(queue.begin() + static_cast<long>(at), release);
  }
}

// The releases owed behind crossing e, when it is one they are owed behind.
static void add_releases_owed(Display *dpy, const XEvent &e, std::vector<XEvent> &queue)
{
  for (int i = 0; i < owed_count; i++) {
    if (e.type != EnterNotify || e.xcrossing.time != owed[i].time || e.xcrossing.window != owed[i].window)
      continue;
    add_releases(dpy, owed[i].buttons, owed[i].time, queue, queue.size());
    owed[i].put = true;
  }
}

// Puts each release owed into the library's queue right behind its crossing, before the
// library reads either: a press that came after the crossing comes after its release too, so
// no press the player made is ever cut. A crossing that the library took in at the end of its
// last round, while it asked the server for a reply, has its release put first, unless the
// player has pressed that button since: the library then holds it for the player. The release
// is the library's own kind of event: a button written up into its state by hand would come
// back with its next motion event, which reports the buttons as the library last saw them go.
static void put_owed_releases(Display *dpy)
{
  XLockDisplay(dpy);
  std::vector<XEvent> queue;
  for (int n = owed_count > 0 ? XEventsQueued(dpy, QueuedAlready) : 0; n > 0; n--) {
    XEvent e;
    XNextEvent(dpy, &e);
    queue.push_back(e);
    add_releases_owed(dpy, e, queue);
  }
  for (int i = 0; i < owed_count; i++) {
    if (!owed[i].put) add_releases(dpy, owed[i].buttons & ~owed[i].pressed_after, owed[i].time, queue, 0);
  }
  owed_count = 0;
  for (auto e = queue.rbegin(); e != queue.rend(); ++e) XPutBackEvent(dpy, &*e);
  XUnlockDisplay(dpy);
}

static void note_events_handled(Display *dpy)
{
  if (window_destroyed.load() == 1 && XEventsQueued(dpy, QueuedAlready) == 0) window_destroyed = 2;
}

// The library's input thread calls this every 10 ms, holding its lock, in place of its own
// event handling, which it then runs; only there does the library take its events in. A
// server that shuts down closes the game's connection before it destroys the game's windows,
// so a window destroyed is one another program destroyed, or the library itself once the game
// is ending. It ends the game a round after the library handled the events before it: a quit
// the player made first, a click on "Koniec" say, has had its frame by then.
static void handle_input()
{
  Display *dpy = _xwin.display;
  if (!dpy) return _xwin_private_handle_input();
  if (window_destroyed.load() == 2 && !game_is_ending()) leave_for_display(dpy, WINDOW_DESTROYED);
  // The library's handling begins with a round trip to the server; with no event come, the
  // game at rest spares the server and itself a hundred of them a second.
  if (XEventsQueued(dpy, QueuedAfterFlush) > 0) {
    put_owed_releases(dpy);
    _xwin_private_handle_input();
  }
  note_events_handled(dpy);
}

void watch_window()
{
  _xwin_lock(nullptr);
  for (int type : WATCHED_EVENTS)
    xlib_conversion[type] = XESetWireToEvent(_xwin.display, type, on_event);
  _xwin_input_handler = handle_input;
  _xwin_unlock(nullptr);
}
