// The game's window as other programs treat it, seen in the library's own stream of X events
// as they arrive: a window destroyed from outside ends the game, and a mouse button let go
// where the window could not see it (minimised, another program holding the pointer) is let
// go for the library too: the server is asked for the buttons in every round that brings
// events (the window shown again, say) and in every round once the pointer has left the
// window. A button whose press came in after the question (with the answer, over a link that
// hands the server's data over in batches) is not let go on that answer, but asked about again
// in the next round. A close request makes the game one that is ending from the moment it
// arrives, before anything that comes after it.
#pragma once

// Once the window is open: hooks into the library's X connection, no thread or connection of
// its own. Reads _xwin.display, _xwin.window, _xwin.wm_window, _xwin.close_button_callback.
void watch_window();
