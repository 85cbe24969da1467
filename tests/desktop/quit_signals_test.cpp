// A signal ends the game from inside whatever hold or wait it is in, through shut_down with
// status 0, and from wherever else its main thread is held, through the last resort; the
// close button ends none of them, and is read at the frame's command step only.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "shell/input.h"
#include "shell/main_loop.h"
#include "desktop/quit_signals.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "support/presentation_counts.h"

namespace {

class Leaving : public headless_game {};

struct leave_case {
  const char *name;
  int buttons;                 // mouse_b during the wait
  bool for_a_button;           // a wait for a mouse button
  std::function<void()> wait;  // never returns unless the game leaves from inside
};

const leave_case WAITS[] = {
    {"a long hold", 0, false,
     [] {
       for (;;)
         hold_long();
     }},
    {"a short hold", 0, false,
     [] {
       for (;;)
         hold_short();
     }},
    {"a wait for a release", 1, true, wait_for_release},
    {"a wait for a press", 0, true, wait_for_press},
    {"a wait for the clock", 0, false,
     [] {
       ticks = 0;
       wait_for_ticks(1);
     }},
};

TEST_F(Leaving, SignalEndsEveryHoldAndWaitWithStatusZero)
{
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    for (const leave_case &c : WAITS) {
      SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(s));
      EXPECT_EXIT(
          {
            set_mouse(0, 0, c.buttons);
            hold_quit_signals();
            catch_quit_signals();
            raise(s);
            c.wait();
          },
          testing::ExitedWithCode(0), "");
    }
  }
}

// A signal that comes while the library starts waits, and then ends the game like any other.
TEST_F(Leaving, SignalDuringStartUpWaitsForTheGame)
{
  EXPECT_EXIT(
      {
        hold_quit_signals();
        raise(SIGTERM);
        if (quit_signalled.load() != 0)
          std::_Exit(3);  // reached the game while the library started
        catch_quit_signals();
        for (;;)
          hold_long();
      },
      testing::ExitedWithCode(0), "");
}

// nohup starts the game with SIGHUP ignored: it stays ignored, and the game plays on.
TEST_F(Leaving, SignalIgnoredAtStartStaysIgnored)
{
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        hold_quit_signals();
        catch_quit_signals();
        raise(SIGHUP);
        std::_Exit(quit_signalled.load() == 0 ? 7 : 3);
      },
      testing::ExitedWithCode(7), "");
}

// The main thread held in a call that does not return, as a drawing call on an X display that
// has stopped answering is: no loop looks at the flag. Status 3 when nothing else ends it.
[[noreturn]] void stuck_outside_the_loops()
{
  timespec rest = {30, 0};
  while (nanosleep(&rest, &rest) != 0) {
  }
  std::_Exit(3);
}

struct stuck_case {
  const char *name;
  std::function<void()> signal;
};

// Once the library is up the handler wakes the last resort; while the library starts on a
// stalled display, the signal waits blocked, and the last resort sees it waiting.
const stuck_case STUCK[] = {
    {"once the game is up",
     [] {
       hold_quit_signals();
       catch_quit_signals();
       raise(SIGTERM);
     }},
    {"while the library starts",
     [] {
       hold_quit_signals();
       kill(getpid(), SIGTERM);
     }},
};

TEST_F(Leaving, SignalEndsAGameStuckOutsideItsLoopsWithStatusZero)
{
  for (const stuck_case &c : STUCK) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          c.signal();
          stuck_outside_the_loops();
        },
        testing::ExitedWithCode(0), "");
  }
}

// A click of the close button waits for the frame's command step: every hold and wait runs
// its course, a wait for the button until the player lets go (or presses) after all.
TEST_F(Leaving, CloseButtonEndsNoHoldOrWait)
{
  close_requested = 1;
  count_presentations();
  hold_long();
  hold_short();
  EXPECT_EQ(presentations, HOLD_LONG_PRESENTATIONS + HOLD_SHORT_PRESENTATIONS);
  constexpr int BUTTON_CHANGES_AT = 20;
  for (const leave_case &c : WAITS) {
    if (!c.for_a_button)
      continue;
    SCOPED_TRACE(c.name);
    set_mouse(0, 0, c.buttons);
    simulated_timer timer;
    on_rest = [&c](int n) {
      if (n == BUTTON_CHANGES_AT)
        mouse_b = c.buttons ? 0 : 1;
    };
    c.wait();
    EXPECT_EQ(timer.rests(), BUTTON_CHANGES_AT) << "the wait ended before the button changed";
  }
  ticks = 0;
  ticking_clock clock;
  wait_for_ticks(5);
  EXPECT_GE(ticks.load(), 5);
}

}  // namespace
