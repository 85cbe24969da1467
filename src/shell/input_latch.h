// Presses of a mouse button and of Escape that come and go between two looks of the game: a
// touchpad tap shorter than a frame, a key tapped while an animation runs.
#pragma once
#include <atomic>
#include <cstdint>

// The latest button press, packed by on_mouse_event: x in bits 0-15, y in 16-31, the buttons
// down with it in 32-39, the buttons it pressed in 40-47, its serial number in 48-63; 0 before
// the first press.
extern std::atomic<std::uint64_t> latched_press;  // on_mouse_event writes, take_tap reads
extern std::atomic<int> escape_tapped;  // 0; becomes 1 when Escape goes down; never reset, the game ends; on_key_event

void install_input_latches();     // once the keyboard and mouse are installed
void on_mouse_event(int flags);   // library's input context: latches a press with mouse_x, mouse_y, mouse_b
void on_key_event(int scancode);  // library's input context: latches an Escape press

// The frame's look at the latched press, with held the live mouse_b read just before: a
// press not looked at yet whose buttons are all up again is a tap. Returns its buttons and
// writes its position, or returns 0.
int take_tap(int held, int &x, int &y);
// After the frame's snapshot: the buttons it saw down, in the live state or in the snapshot.
void note_buttons_seen(int seen);
// Escape is held now, or was tapped since the game began.
bool escape_pressed();  // reads key[KEY_ESC], escape_tapped
