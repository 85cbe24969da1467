// The hold loops that pace the animations.
#include "shell/holds.h"

#include <cstdint>

#include "desktop/quit_signals.h"
#include "shell/clock.h"
#include "shell/presentation.h"

// The holds count their own passes into the same counter as the timer, so a fast screen
// ends them after 100 (or 3) presentations and a slow one after half a second (or 15 ms).
static void hold_until(std::int32_t bound)
{
  ticks.store(0);
  while (ticks.load() <= bound) {
    leave_if_signalled();
    present();
    ticks.fetch_add(1);
  }
}

void hold_long()
{
  hold_until(HOLD_LONG_BOUND);
}

void hold_short()
{
  hold_until(HOLD_SHORT_BOUND);
}
