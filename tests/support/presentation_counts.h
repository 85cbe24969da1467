// How many presentations each hold and animation makes when no tick of the clock falls inside
// it, as in the headless tests, which run no timer: every hold then runs to its bound.
#pragma once

#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"

// A hold presents until ticks, which it advances itself once a presentation, passes its bound.
constexpr int HOLD_LONG_PRESENTATIONS = HOLD_LONG_BOUND + 1;
constexpr int HOLD_SHORT_PRESENTATIONS = HOLD_SHORT_BOUND + 1;

// The deal: each tile but the last is drawn, presented, then held long.
constexpr int DEALT_TILE_PRESENTATIONS = 1 + HOLD_LONG_PRESENTATIONS;
constexpr int deal_presentations(int level)
{
  return (LEVEL_TABLE[level - 1].cell_count - 1) * DEALT_TILE_PRESENTATIONS;
}

// The sweep of an earlier board: each step held short, then presented.
constexpr int SWEEP_STEP_PRESENTATIONS = HOLD_SHORT_PRESENTATIONS + 1;
constexpr int SWEEP_PRESENTATIONS = SWEEP_STEPS * SWEEP_STEP_PRESENTATIONS;

// A slide moves the tile one pixel a step over the pitch; a left slide is shown by its short
// hold alone, the other directions present once more before the hold.
constexpr int LEFT_SLIDE_STEP_PRESENTATIONS = HOLD_SHORT_PRESENTATIONS;
constexpr int SLIDE_STEP_PRESENTATIONS = HOLD_SHORT_PRESENTATIONS + 1;  // right, up and down
constexpr int slide_presentations(int level, bool leftward)
{
  const level_values &v = LEVEL_TABLE[level - 1];
  return (v.tile_size + v.tile_gap) * (leftward ? LEFT_SLIDE_STEP_PRESENTATIONS : SLIDE_STEP_PRESENTATIONS);
}

// The completion: each insertion frame presented, then held long; each roll step held short.
constexpr int INSERTION_FRAME_PRESENTATIONS = 1 + HOLD_LONG_PRESENTATIONS;
constexpr int INSERTION_PRESENTATIONS = INSERT_FRAMES * INSERTION_FRAME_PRESENTATIONS;
constexpr int ROLL_STEP_PRESENTATIONS = HOLD_SHORT_PRESENTATIONS;
constexpr int ROLL_PRESENTATIONS = ROLL_STEPS * ROLL_STEP_PRESENTATIONS;
constexpr int COMPLETION_PRESENTATIONS = INSERTION_PRESENTATIONS + ROLL_PRESENTATIONS;

// One step of the solved pulse: its short holds.
constexpr int PULSE_STEP_PRESENTATIONS = PULSE_HOLDS * HOLD_SHORT_PRESENTATIONS;

// A frame that changed the buffer presents once at its end.
constexpr int FRAME_PRESENTATIONS = 1;
