// The tick clock: the library's timer calls on_tick 200 times a second.
#include "shell/clock.h"

#include <allegro.h>

std::atomic<std::int32_t> ticks{0};

void on_tick()
{
  ticks.fetch_add(1);
}
END_OF_FUNCTION(on_tick)

void start_clock()
{
  install_timer();
  install_int_ex(on_tick, BPS_TO_TIMER(TICKS_PER_SECOND));
}
