// The library started without a display, as every headless test program, benchmark and fuzz
// target runs it: memory bitmaps, 24-bit colour with red in the low byte, and no timer (its
// start-up would crash without a system driver, and the tests move ticks themselves).
#pragma once

void start_headless_library();  // once per process; a library that does not start aborts the program
