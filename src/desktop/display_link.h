// The game's link to its X display: which display failed to start and why, and the end of
// the game when the X server goes away under it or refuses what the game asked of it.
#pragma once
#include <X11/Xlib.h>

// Before the library starts: a lost connection to the X server, and any X error, end the
// program with one line naming the display and status 1, from whichever thread meets it.
// The library installs no error handler of its own.
void watch_display_link();
// Start-up failed before the library was up: the line that says why, naming the display.
const char *display_start_failure();  // "DISPLAY is not set", "cannot open the X display :N", ...
// "WHAT on the X display :N", for a failure once the library is up.
const char *on_display(const char *what);

// The game is ending, with exit status `status`: from here on a lost display, a destroyed
// window or a refused request about a window (the library forgets its windows as it closes
// them) ends it at once with that status and nothing said (the player asked to quit before
// the window went). Any other refused request is a fault of its own even then, and says its
// line with status 1: a tool that freed the window's colour map under the game, say. The main
// thread calls it as the game ends, the window watch with 0 as the player asks to quit with
// the close button; a failure's 1 outranks a 0. A quit signal counts as a call with 0 that
// outranks every other, at any moment, start-up included: whatever the display does then,
// the game ends with status 0 and nothing said.
void let_go_of_display(int status);
bool game_is_ending();  // let_go_of_display has been called, or a quit signal came

// "ukladanka: WHAT on the X display :N", said by the first thread of the program that ends it
// for its display (a lost server says "lost the connection"), which then ends every thread
// with status 1; any later caller waits for that end, so the player reads one line. When the
// display or the window went and the game is ending anyway, it ends as it meant to, silently;
// after a quit signal, always with status 0 and silently.
[[noreturn]] void leave_for_display(Display *dpy, const char *what, bool display_or_window_gone = true);

// Why the game ends when another program destroys its window.
constexpr const char *WINDOW_DESTROYED = "another program destroyed the window";
// One of the game's two windows: the one the window manager handles, and the drawing window
// inside it, where the library takes its input. The library forgets them as it closes them.
bool is_game_window(Window w);  // reads _xwin.window, _xwin.wm_window
