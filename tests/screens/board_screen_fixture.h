// A new game's board screen on the committed data files, and where a wrong pixel is.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "puzzle/board.h"
#include "screens/board_screen.h"
#include "shell/resources.h"
#include "support/boards.h"
#include "support/headless.h"

class BoardScreen : public headless_game {
protected:
  // A game on a buffer that has never been drawn on, like the first of a run, with every tile
  // away from its own cell, so a glyph drawn for the cell instead of its tile shows.
  static void first_game(int l)
  {
    clear_to_color(buffer, 0);
    presentations = 0;
    start_game(l, rotated_board(l).data());
  }
};

inline std::string at(int x, int y)
{
  std::ostringstream s;
  s << "at (" << x << ", " << y << ")";
  return s.str();
}
