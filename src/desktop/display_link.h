// The game's link to its X display: which display failed to start and why, and the end of
// the game when the X server goes away under it.
#pragma once

// Before the library starts: a lost connection to the X server ends the program with one
// line naming the display and status 1, from whichever thread notices it.
void watch_display_link();
// Start-up failed before the library was up: the line that says why, naming the display.
const char *display_start_failure();   // "DISPLAY is not set", "cannot open the X display :N", ...
// "WHAT on the X display :N", for a failure once the library is up.
const char *on_display(const char *what);
