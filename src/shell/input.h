// Everything the game reads of the mouse, the keyboard and the window's close button: the
// frame's mouse snapshot, taps shorter than a frame, Escape, the close request and the waits
// for a button. No other module reads the library's live input.
//
// The frame loop looks at the input between the busy steps of the game. While the game is
// busy (a slide, the completion, a new board's build-up, the instructions, a hold, a wait) it
// reads nothing, and nothing done meanwhile is kept for it: such a press is seen only if it is
// still held at the next snapshot.
#pragma once
#include <atomic>

extern int last_mouse_x;  // pointer x as this frame sees it; read_mouse
extern int last_mouse_y;  // pointer y as this frame sees it; read_mouse
extern int last_mouse_b;  // button bits as this frame sees them (1 left, 2 right, 4 middle); read_mouse
// 0, becomes 1 when the window's close button is clicked (on_close_button); the game never
// resets it, the tests do (forget_input).
extern std::atomic<int> close_requested;
// Once the mouse is installed: the library calls on_mouse_event at every change of it.
void install_input_handlers();
void on_close_button();  // window context: close_requested = 1, nothing else
// Library's input context: keeps the latest press, with mouse_x, mouse_y, mouse_b, the buttons
// it pressed, its number and the game's busy steps so far, in one record written whole.
void on_mouse_event(int flags);
// Back to the state at the program's start: no press kept, none looked at, no close request.
void forget_input();

// Copies mouse_x, mouse_y, mouse_b into the snapshot when any differs; a press that came and
// went since the last frame, with no busy step after it, shows instead, for this frame only.
void read_mouse();
// The left button alone, as the snapshot shows it: the only state in which a click counts.
bool left_click();
// The Escape key as it is now: the loops read it before each game and each frame, nowhere else.
bool escape_held();  // reads key[KEY_ESC]
// The window's close button has been clicked: read at the frame's command step only.
bool close_clicked();  // reads close_requested

// The game's waits. Each reads the live state afresh at every test: the library's input
// handling and the timer change it from outside the main thread. Between two tests a wait
// sleeps for a millisecond; the frame loop is not looking meanwhile. A quit signal ends the
// game from inside any wait; a click of the close button waits for the frame's command step.
void wait_for_press();           // until a button is down; at once when the snapshot is a tap, whose press is over
void wait_for_release();         // until mouse_b is 0
void wait_for_ticks(int count);  // until ticks reaches count
