// The completion of a board: the last tile's insertion, the banner roll, and the solved pulse.
#pragma once

constexpr int PULSE_HIGH = 220;
constexpr int PULSE_LOW = 80;
// The banner rolls in over ROLL_STEPS steps, from none of it at the first to all of it at the last.
constexpr int ROLL_STEPS = 110;
static_assert(ROLL_STEPS >= 2, "the first step shows none of the banner, the last all of it");
constexpr int PULSE_HOLDS = 2;  // the short holds that show each step of the pulse

// The green of the pulse frame: 0 at start, climbs from 1 to 220 once, then 80..220; pulse_solved_frame only.
extern int pulse_level;
extern int pulse_falling;  // 0 brightening, 1 dimming; pulse_solved_frame only, kept across games

// Counts the tiles in place and, once only the last tile is missing, runs the completion:
// inserts the last tile, fills the bar, plays the completion sound and rolls the solved
// banner into the pattern window; sets solved to 1.
// Reads board, level, cell geometry, insert_strip, art_sheet; writes tiles_in_place, buffer, solved.
void check_progress();
void pulse_solved_frame();  // one step of the green frame around the pattern window ; writes buffer
