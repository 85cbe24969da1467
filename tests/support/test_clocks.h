// The clocks of the headless tests, which run no timer of the library's: a simulated one
// behind rest(), and a fast one on a thread of its own.
#pragma once
#include <allegro.h>

#include <atomic>
#include <functional>
#include <thread>

#include "shell/clock.h"

// The simulated timer's milliseconds to a tick of the 200 Hz clock.
constexpr int MS_PER_TICK = 1000 / TICKS_PER_SECOND;

// While it lives, the library's rest() does not sleep: each call is counted and moves a
// simulated clock on by its milliseconds, and every 5 ms of it is a tick of the 200 Hz timer
// (ticks). on_rest runs at each call, after the clock has moved, with the
// number of the call from 1.
class simulated_timer {
public:
  simulated_timer();
  ~simulated_timer();
  simulated_timer(const simulated_timer &) = delete;
  simulated_timer &operator=(const simulated_timer &) = delete;
  int rests() const;        // calls of rest() so far
  long elapsed_ms() const;  // the simulated clock
private:
  TIMER_DRIVER *real_;
};
extern std::function<void(int)> on_rest;

// Advances ticks from a thread of its own, like the library's 200 Hz timer (but faster).
class ticking_clock {
public:
  ticking_clock();
  ~ticking_clock();

private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// A wait that never sleeps never sees the simulated timer move; after a few seconds this sets
// the buttons and runs a clock from another thread, so the test fails instead of hanging.
class unstick {
public:
  explicit unstick(int buttons);
  ~unstick();

private:
  std::thread thread_;
  std::atomic<bool> done_{false};
};
