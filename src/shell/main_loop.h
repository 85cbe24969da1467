// The game loop, the frame loop and the side-panel commands: the top of the game.
#pragma once

// What one frame asks of the loops around it.
enum frame_result {
  FRAME_GOES_ON,    // the frame loop runs another frame
  FRAME_NEW_GAME,   // a level or new-game command: back to the game loop's test
  FRAME_SHUT_DOWN,  // the quit button, the close button or a signal: the program ends
};

void new_game();           // what comes before the frames of a game: setup_level, shuffle_board, draw_new_board
frame_result run_frame();  // one frame: snapshot, hit test, slide, count, displays, commands, present a change
void play_games();         // the game loop and the frame loop, until Escape, quit, close or a signal
