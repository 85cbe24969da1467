// Start-up and shut-down: the library, the window, sound, the clock, the input handlers and
// every bitmap, font and sample, brought up in the order the game relies on and released in
// the reverse of it.
#pragma once

// Brings everything up. When the window or a resource cannot be had, prints one line naming
// it and exits with status 1.
void init_game();  // writes every variable of resources, starts the clock and the input handlers
// Releases every resource in order, then closes the library. Registered with atexit too, so
// that an exit from inside a hold or a wait (a quit signal) releases everything the same way;
// a second call finds nothing left to do.
void shut_down();
