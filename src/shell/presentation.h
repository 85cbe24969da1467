// What the window shows between the holds: the frame loop presents the buffer only when a
// frame changed it, at most once per tick of the clock.
#pragma once

// The places that the frame's own routines repaint in every frame, apart from one another.
// A routine notes each area before it draws into it.
enum frame_area {
  AREA_PROGRESS_BAR,  // the inside of the progress bar's track
  AREA_PANEL_TOP,     // the panel's top: the level caption, the level buttons and their marks
  AREA_PULSE_FRAME,   // the pulse frame and the pattern window inside it
  AREA_COUNTER,       // the move count on its ground, with room for the widest count
  AREA_MENU,          // the three menu entries below the count
  FRAME_AREA_COUNT,
};

// Keeps what the window shows in the area, the first time the area is noted after a presentation.
void note_frame_area(frame_area area);  // reads buffer; writes shown_areas
// Something other than a presentation has drawn on the window: the next frame presents.
void window_may_differ();
// Copies the whole buffer to the window: the holds and the animations show their steps so.
void present();
// The frame's last step: presents when the window may differ from the buffer or a noted area
// changed, but not twice in one tick of uptime_ticks; a change held back waits for a later frame.
void present_frame();   // reads buffer, shown_areas, uptime_ticks; presents
// Before a wait: presents a change that the tick's limit held back, so the window shows the
// latest frame for as long as the game waits.
void show_held_back_frame();
