// Signals that end the game: they only raise a flag, and the game's loops act on it.
#include "desktop/quit_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

std::atomic<int> quit_signalled{0};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int QUIT_SIGNAL_COUNT = sizeof QUIT_SIGNALS / sizeof QUIT_SIGNALS[0];

// A signal ignored when the game started stays ignored: nohup ignores SIGHUP, and a shell
// without job control ignores SIGINT for a program started in the background.
static bool ignored_at_start[QUIT_SIGNAL_COUNT];

static void set_quit_handlers()
{
  struct sigaction action = {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  // A system call that the signal interrupts inside the library (a write to the X server,
  // say) is resumed, not failed.
  action.sa_flags = SA_RESTART;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  for (int i = 0; i < QUIT_SIGNAL_COUNT; i++)
    sigaction(QUIT_SIGNALS[i], ignored_at_start[i] ? &ignore : &action, nullptr);
}

static void note_ignored_signals()
{
  for (int i = 0; i < QUIT_SIGNAL_COUNT; i++) {
    struct sigaction now;
    sigaction(QUIT_SIGNALS[i], nullptr, &now);
    ignored_at_start[i] = now.sa_handler == SIG_IGN;
  }
}

static void mask_quit_signals(int how)
{
  sigset_t set;
  sigemptyset(&set);
  for (int s : QUIT_SIGNALS)
    sigaddset(&set, s);
  pthread_sigmask(how, &set, nullptr);
}

void hold_quit_signals()
{
  note_ignored_signals();
  signal(SIGPIPE, SIG_IGN);
  // The library saves the handlers it finds and puts them back when it closes: set ours
  // first, so that a signal during or after shut-down still only raises the flag.
  set_quit_handlers();
  mask_quit_signals(SIG_BLOCK);
}

void catch_quit_signals()
{
  set_quit_handlers();
  // A signal that came while the library started has waited; it arrives here, at the flag.
  mask_quit_signals(SIG_UNBLOCK);
}

void on_quit_signal(int)
{
  quit_signalled.store(1);
}

void leave_game()
{
  std::exit(0);
}

void leave_if_signalled()
{
  if (quit_signalled.load() != 0)
    leave_game();
}
