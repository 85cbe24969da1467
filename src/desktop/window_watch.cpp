// The window watch: the game's windows seen in the library's own X events.
#include "desktop/window_watch.h"

// The standard headers first: Xlibint.h defines min and max as macros.
#include <atomic>

#include <allegro.h>
#include <xalleg.h>
#include <X11/Xlibint.h>

#include "desktop/display_link.h"
#include "desktop/window_identity.h"

// The conversions of these events from the wire that the watch stands in front of.
using wire_to_event = Bool (*)(Display *, XEvent *, xEvent *);
static wire_to_event xlib_conversion[LASTEvent];

constexpr int WATCHED_EVENTS[] = {ButtonPress, ButtonRelease, EnterNotify, DestroyNotify, ClientMessage};
constexpr unsigned GAME_BUTTONS = Button1Mask | Button2Mask | Button3Mask;

// A button as X's state masks show it; 0 for the wheel's buttons, which are never held.
static unsigned mask_of(unsigned button)
{
  return button >= Button1 && button <= Button3 ? Button1Mask << (button - Button1) : 0;
}

// Touched only with the display locked: by on_event, which Xlib calls so for every event in
// the order in which the library will read them, and by put_owed_releases.
static unsigned held_buttons = 0;        // down as the library will have them
static unsigned owed_releases = 0;       // let go where the window could not see them
static unsigned pressed_since_owed = 0;  // of those, pressed again by the player since
// What the window's close button sends, and the library answers once a callback is set.
static Atom close_request = None;
// A window destroyed: 1 once the event has come, 2 once the library has handled every event
// that came with it or before it. Read by handle_input, in the library's input thread.
static std::atomic<int> window_destroyed{0};

// An event on its way into the library's queue.
static Bool on_event(Display *dpy, XEvent *e, xEvent *wire)
{
  if (!xlib_conversion[wire->u.u.type & 0x7f](dpy, e, wire))
    return False;
  unsigned button = e->type == ButtonPress || e->type == ButtonRelease ? mask_of(e->xbutton.button) : 0;
  switch (e->type) {
  case ButtonPress:
    held_buttons |= button;
    pressed_since_owed |= button & owed_releases;
    break;
  case ButtonRelease:
    held_buttons &= ~button;
    break;
  case EnterNotify: {
    // The crossing carries the buttons as they are at that moment: one the library holds
    // and the server has up was let go where the window could not see it.
    unsigned let_go_unseen = held_buttons & ~e->xcrossing.state & GAME_BUTTONS;
    owed_releases |= let_go_unseen;
    pressed_since_owed &= ~let_go_unseen;
    held_buttons &= ~let_go_unseen;
    break;
  }
  case DestroyNotify:
    if (is_game_window(e->xdestroywindow.window) && window_destroyed.load() == 0)
      window_destroyed = 1;
    break;
  case ClientMessage:
    // The player asks to quit, before whatever comes after it: an X error that the window
    // destroyed since then brings, read by a thread before the library meets the request.
    if (_xwin.close_button_callback && static_cast<Atom>(e->xclient.data.l[0]) == close_request)
      let_go_of_display(0);
    break;
  }
  return True;
}

static Bool note_press(Display *, XEvent *e, XPointer presses)
{
  if (e->type == ButtonPress)
    *reinterpret_cast<unsigned *>(presses) |= mask_of(e->xbutton.button);
  return False;
}

// Puts the releases owed at the head of the library's queue, before any press that came
// after the crossing, so that no press the player made is ever cut. A press that the library
// has taken already holds its button for the player: it gets no release. The release is the
// library's own kind of event: a button written up into its state by hand would come back
// with its next motion event, which reports the buttons as the library last saw them go.
static void put_owed_releases(Display *dpy)
{
  XLockDisplay(dpy);
  unsigned queued_presses = 0;
  XEvent none;
  if (owed_releases)
    XCheckIfEvent(dpy, &none, note_press, reinterpret_cast<XPointer>(&queued_presses));
  for (unsigned button = Button1; button <= Button3; button++) {
    if (!(owed_releases & ~(pressed_since_owed & ~queued_presses) & mask_of(button)))
      continue;
    XEvent release = {};
    // type, serial, send_event, display, window, root, subwindow, time, x, y, x_root, y_root,
    // state, button, same_screen
    release.xbutton = {ButtonRelease, 0, False, dpy, _xwin.window, None, None, 0, 0, 0, 0, 0, 0, button, True};
    XPutBackEvent(dpy, &release);
  }
  owed_releases = pressed_since_owed = 0;
  XUnlockDisplay(dpy);
}

// The library's input thread calls this every 10 ms, holding its lock, in place of its own
// event handling, which it then runs; only there does the library take its events in. A
// server that shuts down closes the game's connection before it destroys the game's windows,
// so a window destroyed is one another program destroyed, or the library itself once the game
// is ending. It ends the game a round after the library handled the events before it: a quit
// the player made first, a click on "Koniec" say, has had its frame by then. A game already
// ending (a quit signal, a close request waiting for its frame, shut-down) ends silently, with
// the status it meant to end with.
static void handle_input()
{
  Display *dpy = _xwin.display;
  if (!dpy)
    return _xwin_private_handle_input();
  if (window_destroyed.load() == 2)
    leave_for_display(dpy, WINDOW_DESTROYED);
  // The library's handling begins with a round trip to the server; with no event come, the
  // game at rest spares the server and itself a hundred of them a second.
  put_owed_releases(dpy);
  if (XEventsQueued(dpy, QueuedAfterFlush) > 0)
    _xwin_private_handle_input();
  if (window_destroyed.load() == 1 && XEventsQueued(dpy, QueuedAlready) == 0)
    window_destroyed = 2;
}

void watch_window()
{
  _xwin_lock(nullptr);
  close_request = XInternAtom(_xwin.display, "WM_DELETE_WINDOW", False);
  for (int type : WATCHED_EVENTS)
    xlib_conversion[type] = XESetWireToEvent(_xwin.display, type, on_event);
  _xwin_input_handler = handle_input;
  _xwin_unlock(nullptr);
}
