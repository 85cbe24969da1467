// The game's window as other programs treat it, watched from an X connection of the game's
// own: a window destroyed from outside ends the game, and a mouse button let go while the
// window could not see it (minimised, unmapped, another program holding the pointer) is let
// go for the library too once the window is back.
#pragma once

// Once the window is open: the watch starts on a thread of its own, asleep in poll() between
// the window's changes. Without a second connection the game plays on unwatched.
void start_window_watch();  // reads _xwin.window, _xwin.wm_window and the display's name
// Before the library closes the window: the watch stops and its connection closes, so that
// the game's own closing is never taken for a window destroyed from outside. Does nothing
// when no watch runs.
void stop_window_watch();
