// Headless test support: the game's own bitmaps and data files on the library started without
// a display, a memory bitmap as the screen, a count of presentations, a new game from a given
// arrangement, and the fixtures that put all of it in place.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "support/headless_start.h"
#include "support/test_clocks.h"
#include "support/test_input.h"

// Creates the game's bitmaps as start-up does (buffer cleared to 0) and a 480 x 360 memory
// screen; the first frame presents.
void create_game_bitmaps();
// Loads the data files from the committed assets/ as the game does; aborts the test
// program if one is refused.
void load_game_assets();
// Plain stand-ins for every file of DATA_FILES, by its kind: a picture of one colour, of the
// committed picture's size; the built-in font; a sample made by create_sample and left
// uncleared (the headless tests install no sound, so none is heard). For tests that are about
// logic, not about the art.
void use_plain_assets(int red = 90, int green = 90, int blue = 90);
// Releases everything the calls above made.
void release_game();

// The one hook on `screen`: every copy into it passes through the test support, which counts
// the presentations (copies of the whole buffer) and calls the two callbacks below. With
// ticks_per_presentation > 0 each presentation also advances ticks, like a screen that takes
// that many timer periods per copy.
void count_presentations(int ticks_per_presentation = 0);
extern std::atomic<int> presentations;
// Called on the main thread after every counted presentation, with its number from 1.
extern std::function<void(int)> on_presentation;
// Called on the main thread after every copy into `screen`, presentations included, with the
// copy's source bitmap and its source rectangle.
extern std::function<void(BITMAP *src, int sx, int sy, int w, int h)> on_screen_copy;

// Puts the game into a fresh game of the given level: the game's own new_game, or, with an
// arrangement, setup_level, that arrangement in place of the shuffle's, and draw_new_board.
void start_game(int level, const int *arrangement = nullptr);

// The memory screen holds what the buffer holds, pixel for pixel.
bool screen_shows_buffer();

// 24-bit colour of a pixel, compared through makecol so the layout never matters.
bool pixel_is(BITMAP *bmp, int x, int y, int r, int g, int b);

// Puts back what the tests change of the game's program-wide state, before and after each
// test of headless_game: the test callbacks (on_presentation, on_rest, on_screen_copy); the
// library's live input (mouse and every key up); the game's input state (forget_input) and
// quit_signalled; the frame's mouse snapshot and hot_item; ticks; level 1 with its values from
// the level table (setup_level, which also clears moves and solved), tiles_in_place, the
// pulse and the board, as at the program's start. Not the bitmaps and data files (released on
// their own).
void reset_shared_state();

// The usual frame of a headless game test: the library, the game's bitmaps, the data files
// (the committed ones unless load_art says otherwise), presentations counted from 0 and the
// shared state reset; afterwards everything is given back and the state reset again.
class headless_game : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  virtual void load_art()
  {
    load_game_assets();
  }
};

// A level 1 game dealt from TWO_SWAPPED (boards.h) on a fresh buffer, with the presentations
// counted from 0 after the deal.
class game_in_play : public headless_game {
protected:
  void SetUp() override;
};
