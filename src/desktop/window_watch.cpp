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

constexpr int WATCHED_EVENTS[] = {ButtonPress, ButtonRelease, LeaveNotify, DestroyNotify, ClientMessage};

// A button as X's state masks show it; 0 for the wheel's buttons, which are never held.
static unsigned mask_of(unsigned button)
{
  return button >= Button1 && button <= Button3 ? Button1Mask << (button - Button1) : 0;
}

// Touched only with the display locked: by on_event, which Xlib calls so for every event in
// the order in which the library will read them, and by release_what_went_unseen.
static unsigned held_buttons = 0;         // down as the library will have them once it has read its queue
static unsigned pressed_since_asked = 0;  // pressed since the server was last asked: its answer may not show them
static bool grab_lost = false;            // the pointer left the window since the last press: releases may go elsewhere
// What the window's close button sends (a WM_PROTOCOLS message naming WM_DELETE_WINDOW), and
// the library answers once a callback is set.
static Atom protocols = None;
static Atom close_request = None;
// A window destroyed: 1 once the event has come, 2 once the library has handled every event
// that came with it or before it. Read by handle_input, in the library's input thread.
static std::atomic<int> window_destroyed{0};

// An event on its way into the library's queue.
static Bool on_event(Display *dpy, XEvent *e, xEvent *wire)
{
  if (!xlib_conversion[wire->u.u.type & 0x7f](dpy, e, wire))
    return False;
  switch (e->type) {
  case ButtonPress:
    held_buttons |= mask_of(e->xbutton.button);
    pressed_since_asked |= mask_of(e->xbutton.button);
    grab_lost = false;
    break;
  case ButtonRelease:
    held_buttons &= ~mask_of(e->xbutton.button);
    break;
  case LeaveNotify:
    grab_lost = true;
    break;
  case DestroyNotify:
    if (is_game_window(e->xdestroywindow.window) && window_destroyed.load() == 0)
      window_destroyed = 1;
    break;
  case ClientMessage:
    // The library takes any client message whose first datum is WM_DELETE_WINDOW for a close
    // request; another protocol's message may carry that number too, and is no request.
    if (static_cast<Atom>(e->xclient.data.l[0]) != close_request)
      break;
    if (e->xclient.message_type != protocols || e->xclient.format != 32)
      return False;  // kept from the library's queue
    // The player asks to quit, before whatever comes after it: an X error that the window
    // destroyed since then brings, read by a thread before the library meets the request.
    if (_xwin.close_button_callback)
      let_go_of_display(0);
    break;
  }
  return True;
}

// A press gives the window the pointer until every button is up (X's grab of a press), and
// each release with it. The window loses that grab when it is unmapped (minimised) or another
// program takes the pointer, and is told so by the pointer leaving it; from then on a release
// may go to no window of the game's, and no event need tell of it: restored with the pointer
// elsewhere, the window is told of no crossing, and a button let go out there tells it
// nothing either. So while the library holds a button, the watch asks the server for the
// buttons in every round that brings events, and in every round once the grab is lost, and
// releases for the library a button let go unseen. The server's answer comes on the library's
// own connection, after every event sent before it, which Xlib has put into the queue by
// then: the release goes to the queue's end, after every press the answer has seen. But as
// Xlib reads the answer it also queues the events read with it, and some may have been sent
// after it: over a link that hands the server's data over in batches, a press made a moment
// after the question comes with an answer that shows its button up. So a button pressed since
// the question is not let go in that round but asked about again in the next, and no press
// the player made is ever cut. The release is the library's own kind of event: a button
// written up into its state by hand would come back with its next motion event, which reports
// the buttons as the library last saw them go. The buttons are asked of the root window: the
// game's own may be destroyed by now, and asking of it would end the game before it had read
// a quit the player made first.
static void release_what_went_unseen(Display *dpy, bool events_came)
{
  XLockDisplay(dpy);
  Window root = DefaultRootWindow(dpy);  // asked of; the answer's windows overwrite it, unread
  int ignored = 0;
  unsigned state = held_buttons;  // as the library has them, unless the server is asked
  if (held_buttons != 0 && (events_came || grab_lost || (held_buttons & pressed_since_asked) != 0)) {
    pressed_since_asked = 0;
    XQueryPointer(dpy, root, &root, &root, &ignored, &ignored, &ignored, &ignored, &state);
  }
  for (unsigned button = Button1; button <= Button3; button++) {
    if ((held_buttons & ~state & ~pressed_since_asked & mask_of(button)) == 0)
      continue;
    xEvent release = {};
    release.u.u.type = ButtonRelease;
    release.u.u.detail = static_cast<BYTE>(button);
    release.u.u.sequenceNumber = static_cast<CARD16>(dpy->last_request_read);
    release.u.keyButtonPointer.event = _xwin.window;
    // Through on_event, as if from the server; XLockDisplay keeps every other thread out of Xlib.
    _XEnq(dpy, &release);
  }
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
  release_what_went_unseen(dpy, XEventsQueued(dpy, QueuedAfterFlush) > 0);
  if (XEventsQueued(dpy, QueuedAlready) > 0)
    _xwin_private_handle_input();
  if (window_destroyed.load() == 1 && XEventsQueued(dpy, QueuedAlready) == 0)
    window_destroyed = 2;
}

void watch_window()
{
  _xwin_lock(nullptr);
  protocols = XInternAtom(_xwin.display, "WM_PROTOCOLS", False);
  close_request = XInternAtom(_xwin.display, "WM_DELETE_WINDOW", False);
  for (int type : WATCHED_EVENTS)
    xlib_conversion[type] = XESetWireToEvent(_xwin.display, type, on_event);
  _xwin_input_handler = handle_input;
  _xwin_unlock(nullptr);
}
