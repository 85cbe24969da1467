// The headless tests' clocks: rest() on a simulated timer, and a fast ticking thread.
#include "support/test_clocks.h"

#include <chrono>

#include "shell/clock.h"

std::function<void(int)> on_rest;
static int rest_calls = 0;
static long simulated_ms = 0;

static void simulated_rest(unsigned int ms, void (*)(void))
{
  for (unsigned int i = 0; i < ms; i++) {
    if (++simulated_ms % MS_PER_TICK == 0)
      ticks.fetch_add(1);
  }
  int n = ++rest_calls;
  if (on_rest)
    on_rest(n);
}

// rest() asks the timer driver when there is one, so a driver of its own with only a rest
// takes the calls (no timer is installed headless, so nothing else asks it for anything).
static TIMER_DRIVER simulated_driver = [] {
  TIMER_DRIVER d{};
  d.name = d.desc = d.ascii_name = "simulated";
  d.rest = simulated_rest;
  return d;
}();

simulated_timer::simulated_timer() : real_(timer_driver)
{
  rest_calls = 0;
  simulated_ms = 0;
  timer_driver = &simulated_driver;
}

simulated_timer::~simulated_timer()
{
  timer_driver = real_;
  on_rest = nullptr;
}

int simulated_timer::rests() const
{
  return rest_calls;
}

long simulated_timer::elapsed_ms() const
{
  return simulated_ms;
}

ticking_clock::ticking_clock()
{
  thread_ = std::thread([this] {
    while (!stop_) {
      ticks.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
}

ticking_clock::~ticking_clock()
{
  stop_ = true;
  thread_.join();
}

unstick::unstick(int buttons)
{
  thread_ = std::thread([this, buttons] {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done_ && std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
    while (!done_) {
      mouse_b = buttons;
      ticks.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
}

unstick::~unstick()
{
  done_ = true;
  thread_.join();
}
