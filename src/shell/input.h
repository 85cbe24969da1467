// Everything the game reads of the mouse, the keyboard and the window's close button: the
// frame's mouse snapshot, taps shorter than a frame, Escape, the close request and the waits
// for a button. No other module reads the library's live input.
#pragma once
#include <atomic>
#include <cstdint>

extern int last_mouse_x;  // pointer x as this frame sees it; read_mouse
extern int last_mouse_y;  // pointer y as this frame sees it; read_mouse
extern int last_mouse_b;  // button bits as this frame sees them (1 left, 2 right, 4 middle); read_mouse
extern std::atomic<int> close_requested;  // 0, becomes 1 when the window's close button is clicked; never reset; on_close_button
// The latest button press, packed by on_mouse_event: x in bits 0-15, y in 16-31, the buttons
// down with it in 32-39, the buttons it pressed in 40-47, its serial number in 48-63; 0 before
// the first press.
extern std::atomic<std::uint64_t> latched_press;  // on_mouse_event writes, read_mouse reads
extern std::atomic<int> escape_tapped;  // 0; becomes 1 when Escape goes down; never reset, the game ends; on_key_event

// Once the keyboard and mouse are installed: the library calls the three handlers below.
void install_input_handlers();
void on_close_button();           // window context: close_requested = 1, nothing else
void on_mouse_event(int flags);   // library's input context: latches a press with mouse_x, mouse_y, mouse_b
void on_key_event(int scancode);  // library's input context: latches an Escape press

// Copies mouse_x, mouse_y, mouse_b into the snapshot when any differs; a press that came and
// went since the last frame shows instead, for this frame only.
void read_mouse();
// The left button alone, as the snapshot shows it: the only state in which a click counts.
bool left_click();
// Escape is held now, or was tapped since the game began.
bool escape_pressed();  // reads key[KEY_ESC], escape_tapped

// The game's waits. Each reads the live state afresh at every test: the library's input
// handling and the timer change it from outside the main thread. Between two tests a wait
// sleeps for a millisecond. The waits for the button first show a frame held back, and end
// the game on a click of the close button; every wait ends it on a quit signal.
void wait_for_press();          // until a button is down; at once when the snapshot is a tap, whose press is over
void wait_for_release();        // until mouse_b is 0
void wait_for_ticks(int count); // until ticks reaches count
