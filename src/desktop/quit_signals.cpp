// Signals that end the game: they only raise a flag, which the game's loops act on, and arm an
// alarm that ends the game when its main thread cannot get back to a loop.
#include "desktop/quit_signals.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

std::atomic<int> quit_signalled{0};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

constexpr int QUIT_SIGNAL_COUNT = sizeof QUIT_SIGNALS / sizeof QUIT_SIGNALS[0];

// A signal ignored when the game started stays ignored: nohup ignores SIGHUP, and a shell
// without job control ignores SIGINT for a program started in the background.
static bool ignored_at_start[QUIT_SIGNAL_COUNT];
static volatile sig_atomic_t grace_started = 0;

// While the library starts the signals wait blocked, where no handler sees them: the alarm
// rings ten times a second meanwhile, and looks for one waiting.
constexpr itimerval LOOK_WHILE_STARTING = {{0, 100000}, {0, 100000}};

// alarm() replaces the looking: from here on the alarm rings once, at the end of the grace.
static void start_grace()
{
  if (grace_started) return;
  grace_started = 1;
  alarm(QUIT_GRACE_S);
}

// _exit, not exit: exit() would run the shut-down that the stalled main thread may be holding up.
static void on_alarm(int)
{
  if (grace_started) _exit(0);
  int saved_errno = errno;
  sigset_t waiting;
  sigpending(&waiting);
  for (int i = 0; i < QUIT_SIGNAL_COUNT; i++) {
    if (!ignored_at_start[i] && sigismember(&waiting, QUIT_SIGNALS[i])) start_grace();
  }
  errno = saved_errno;
}

// The two handlers never interrupt each other. A system call that a signal interrupts inside
// the library (a write to the X server, say) is resumed, not failed.
static void handle(int s, void (*handler)(int), const sigset_t &also_blocked)
{
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_mask = also_blocked;
  action.sa_flags = SA_RESTART;
  sigaction(s, &action, nullptr);
}

static sigset_t set_of(std::initializer_list<int> signals)
{
  sigset_t set;
  sigemptyset(&set);
  for (int s : signals) sigaddset(&set, s);
  return set;
}

static void set_handlers()
{
  const sigset_t quit_set = set_of({SIGINT, SIGTERM, SIGHUP});
  for (int i = 0; i < QUIT_SIGNAL_COUNT; i++)
    handle(QUIT_SIGNALS[i], ignored_at_start[i] ? SIG_IGN : on_quit_signal, set_of({SIGALRM}));
  handle(SIGALRM, on_alarm, quit_set);
}

static void mask(int how, std::initializer_list<int> signals)
{
  const sigset_t set = set_of(signals);
  pthread_sigmask(how, &set, nullptr);
}

void hold_quit_signals()
{
  for (int i = 0; i < QUIT_SIGNAL_COUNT; i++) {
    struct sigaction now;
    sigaction(QUIT_SIGNALS[i], nullptr, &now);
    ignored_at_start[i] = now.sa_handler == SIG_IGN;
  }
  signal(SIGPIPE, SIG_IGN);
  // The library saves the handlers it finds and puts them back when it closes: set ours
  // first, so that a signal during or after shut-down still only raises the flag.
  set_handlers();
  mask(SIG_BLOCK, {SIGINT, SIGTERM, SIGHUP});
  setitimer(ITIMER_REAL, &LOOK_WHILE_STARTING, nullptr);
}

void catch_quit_signals()
{
  set_handlers();
  // The alarm, blocked while it stops looking, cannot start a grace that this would cancel.
  mask(SIG_BLOCK, {SIGALRM});
  const itimerval stopped = {};
  if (!grace_started) setitimer(ITIMER_REAL, &stopped, nullptr);
  mask(SIG_UNBLOCK, {SIGALRM});
  // A signal that came while the library started has waited; it arrives here, at the flag.
  mask(SIG_UNBLOCK, {SIGINT, SIGTERM, SIGHUP});
}

void on_quit_signal(int)
{
  quit_signalled.store(1);
  start_grace();
}

void leave_game()
{
  std::exit(0);
}

void leave_if_signalled()
{
  if (quit_signalled.load() != 0) leave_game();
}
