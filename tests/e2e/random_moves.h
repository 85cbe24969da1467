// A player's moves drawn at random, under a window manager: taps, clicks, holds and bursts of
// clicks on the board, "Instrukcja", the strip above the board, "Nowa gra" and outside the
// window; the window minimised and restored with the button held and with none, a few
// milliseconds apart too, the pointer left where it was; the pointer taken out of the window
// with the button held. Every step is written into the account of its sequence, which a miss
// reports. The moves keep off "Koniec", which ends the game, and the level buttons, which
// would change the board that the checks read.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game_session.h"
#include "x_server.h"

enum target_kind { ON_CELL, ON_INSTRUCTIONS, ON_STRIP, ON_NEW_GAME, OUTSIDE, TARGET_KINDS };
// How often a move that may go anywhere goes to each kind of place, relative to each other.
constexpr int TARGET_WEIGHTS[TARGET_KINDS] = {45, 25, 8, 4, 18};

// How far from a cell's centre the pointer may land on it: well inside a tile of level 1.
constexpr int CELL_REACH = 30;
// Where the pointer rests between sequences: over the strip's label, on nothing.
constexpr window_point NEUTRAL_POINT = {140, 5};

// How long a player takes to aim once the pointer is there, and to reach a task bar, in ms.
constexpr int AIM_MS[2] = {20, 250};
constexpr int TO_TASK_BAR_MS[2] = {100, 800};
// The requests of a quick cycle of minimise and restore, this many ms apart.
constexpr int CYCLE_GAP_MS[2] = {1, 15};

class RandomMoves : public testing::Test {
protected:
  void TearDown() override;

  // One move, drawn by its weight; it leaves the button up, and the pointer and the window
  // wherever it left them.
  void random_move();

  int between(int lo, int hi);
  bool chance(int percent);

  std::mt19937 rng;
  game_session s;
  window_manager wm;
  bool held = false;       // the left button is down
  bool minimised = false;  // the last request to the window manager was a minimise
  bool outside = false;    // the pointer was last taken outside the window
  std::string account;     // every move and step of the sequence so far

private:
  struct player_move {
    const char *name;
    int weight;  // relative to the others
    void (RandomMoves::*play)();
  };
  static const player_move MOVES[];

  // The steps, each written into the account.
  target_kind any_target();
  void note(const std::string &step);
  void go(target_kind target);
  void wait_ms(int lo, int hi);
  void wait_ms(const int (&range)[2]);
  void down();
  void up();
  void minimise();
  void restore();

  // The moves.
  void press_for(int lo_ms, int hi_ms);
  void tap();
  void click();
  void hold();
  void burst();
  void minimised_while_held();
  void minimised_while_free();
  void quick_cycles();
  void out_while_held();
};
