// A game played with input quicker than it looks at it, and the animations during which it
// reads none: shared by the quick-input and busy-click cases.
#pragma once
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "game_session.h"
#include "screen_model.h"
#include "solver.h"

class QuickInput : public testing::Test {
protected:
  void TearDown() override
  {
    if (held)
      release_button(s.dpy, 1);
    end_session(s);
  }

  void start()
  {
    std::string why;
    ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why)) << why;
    wait_for_board();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }

  void wait_for_board()
  {
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, last)) << "no board came; " << keep_screenshot(last, "quick-no-board");
    board = read_board(last, 1);
  }

  void press_at(int x, int y)
  {
    move_pointer(s.dpy, x, y);
    sleep_s(0.2);
    press_button(s.dpy, 1);
    held = true;
  }

  void release()
  {
    release_button(s.dpy, 1);
    held = false;
  }

  // Press and release gap_s apart on the cell; true once the window shows the slide.
  bool tap_cell(int cell, double gap_s)
  {
    std::vector<int> expected = board;
    if (!apply_click(expected, side_of(1), cell))
      return false;
    move_pointer(s.dpy, cell_centre_x(1, cell), cell_centre_y(1, cell));
    sleep_s(0.2);
    press_button(s.dpy, 1);
    if (gap_s > 0)
      sleep_s(gap_s);
    release_button(s.dpy, 1);
    if (!wait_for_screen(
            s, [&](const screenshot &sh) { return read_board(sh, 1) == expected; }, 10, last))
      return false;
    board = expected;
    return true;
  }

  // Solves the board with ordinary clicks, each held until the window shows its slide.
  void solve()
  {
    std::vector<int> clicks;
    ASSERT_TRUE(plan_solution(board, side_of(1), clicks)) << board_text(board);
    for (int cell : clicks) {
      std::vector<int> before = board;
      apply_click(board, side_of(1), cell);
      press_at(cell_centre_x(1, cell), cell_centre_y(1, cell));
      bool moved = wait_for_screen(
          s, [&](const screenshot &sh) { return read_board(sh, 1) != before; }, 10, last);
      release();
      ASSERT_TRUE(moved) << "the tile on cell " << cell << " never moved";
      if (is_solved(board))
        return;
      ASSERT_TRUE(wait_for_screen(
          s, [&](const screenshot &sh) { return read_board(sh, 1) == board; }, 10, last))
          << "the board reads " << board_text(read_board(last, 1)) << ", expected " << board_text(board);
    }
  }

  void tap_escape()
  {
    key_down(s.dpy, XK_Escape);
    sleep_s(0.005);
    key_up(s.dpy, XK_Escape);
  }

  game_session s;
  bool held = false;
  std::vector<int> board;
  screenshot last;
};

enum animation { DEAL, SWEEP, SLIDE, COMPLETION, INSTRUCTIONS };
inline const char *const ANIMATION_NAMES[] = {"deal", "sweep", "slide", "completion", "instructions"};
