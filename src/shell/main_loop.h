// The game loop, the frame loop with its mouse snapshot, and the side-panel commands.
#pragma once

extern int last_mouse_x;   // pointer x as this frame sees it; read_mouse
extern int last_mouse_y;   // pointer y as this frame sees it; read_mouse
extern int last_mouse_b;   // button bits as this frame sees them (1 left, 2 right, 4 middle); read_mouse

// What one frame asks of the loops around it.
enum frame_result {
  FRAME_GOES_ON,    // the frame loop runs another frame
  FRAME_NEW_GAME,   // a level or new-game command: back to the game loop's test
  FRAME_SHUT_DOWN,  // the quit button, the close button or a signal: the program ends
};

// Copies mouse_x, mouse_y, mouse_b into the snapshot when any differs; a press that came and
// went since the last frame (take_tap) shows instead, for this frame only.
void read_mouse();
frame_result run_frame();  // one frame: hit test, slide, count, displays, commands, present a change
void play_games();         // the game loop and the frame loop, until Escape, quit, close or a signal
