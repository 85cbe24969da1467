// Measuring the game at rest on an X server: the processor time of a program and of the X
// server over a few seconds, for the floor program and for the game in four states, and the
// pace of a solved board's pulse.
#pragma once
#include <sys/types.h>

#include <string>

enum state { FLOOR, IDLE, HELD_CELL, HELD_INSTRUCTIONS, SOLVED, STATE_COUNT };

struct state_info {
  const char *name;
  double goal_factor;  // the goal: at most this many floors, plus one point of a core
};
constexpr state_info STATES[STATE_COUNT] = {
    {"floor: start-up, clock, rest(1) loop", 0}, {"idle, pointer over nothing", 1.5},
    {"left button held on a cell", 1.5},         {"left button held on \"Instrukcja\"", 1.5},
    {"solved board, pulse, left alone", 2.5},
};

struct share {
  double program = 0, server = 0;  // % of one core
  double total() const
  {
    return program + server;
  }
};

// The X server's process, from XVFB_PID (tests/e2e/with_xvfb.sh sets it); 0 when unknown.
pid_t server_pid();
// The floor program started, left to settle, measured, and ended with a close request.
bool measure_floor(const std::string &floor, double seconds, share &out, std::string &why);
// The game started and measured in each state but the floor; after the solved board's
// measurement, its pulse's steps per second read from the window.
bool measure_game(const std::string &game, double seconds, share out[STATE_COUNT], double &pulse_rate,
                  std::string &why);
