// Signals that end the game: they only raise a flag, which the game's loops act on, and arm an
// alarm that ends the game when its main thread cannot get back to a loop.
#include "desktop/quit_signals.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

std::atomic<int> quit_signalled{0};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The quit signals the game answers: those not ignored when it started. A signal ignored then
// stays ignored: nohup ignores SIGHUP, and a shell without job control ignores SIGINT for a
// program started in the background.
static sigset_t answered;
static sigset_t quit_and_alarm;  // the handler's, which none of them interrupts
static volatile sig_atomic_t grace_started = 0;

// While the library starts the signals wait blocked, where no handler sees them: the alarm
// rings ten times a second meanwhile, and looks for one waiting.
constexpr itimerval LOOK_WHILE_STARTING = {{0, 100000}, {0, 100000}};

static bool quit_signal_waits()
{
  sigset_t waiting;
  sigpending(&waiting);
  for (int s : QUIT_SIGNALS)
    if (sigismember(&answered, s) && sigismember(&waiting, s))
      return true;
  return false;
}

// The handler of the quit signals and of the alarm. The first quit signal, or the alarm that
// finds one waiting, starts the grace: alarm() replaces the looking, and the alarm then rings
// once more, at its end. Then it ends every thread with _exit: exit() would run the shut-down
// that the stalled main thread may be holding up.
static void on_signal(int s)
{
  int saved_errno = errno;
  if (s == SIGALRM && grace_started)
    _exit(0);
  if (s == SIGALRM ? quit_signal_waits() : quit_signalled.exchange(1) == 0) {
    grace_started = 1;
    alarm(QUIT_GRACE_S);
  }
  errno = saved_errno;
}

// A system call that a signal interrupts inside the library (a write to the X server, say)
// is resumed, not failed. SIGPIPE is ignored here too (see hold_quit_signals).
static void set_handlers()
{
  struct sigaction action = {};
  struct sigaction ignore = {};
  action.sa_handler = on_signal;
  action.sa_mask = quit_and_alarm;
  action.sa_flags = SA_RESTART;
  ignore.sa_handler = SIG_IGN;
  for (int s : QUIT_SIGNALS)
    sigaction(s, sigismember(&answered, s) ? &action : &ignore, nullptr);
  sigaction(SIGALRM, &action, nullptr);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void hold_quit_signals()
{
  sigemptyset(&answered);
  sigemptyset(&quit_and_alarm);
  for (int s : QUIT_SIGNALS) {
    struct sigaction now;
    sigaction(s, nullptr, &now);
    if (now.sa_handler != SIG_IGN)
      sigaddset(&answered, s);
    sigaddset(&quit_and_alarm, s);
  }
  sigset_t quit_signals = quit_and_alarm;
  sigaddset(&quit_and_alarm, SIGALRM);
  // The library saves the handlers it finds and puts them back when it closes: set ours
  // first, so that a signal during or after shut-down still only raises the flag.
  set_handlers();
  pthread_sigmask(SIG_BLOCK, &quit_signals, nullptr);
  setitimer(ITIMER_REAL, &LOOK_WHILE_STARTING, nullptr);
}

// The alarm stops looking, even if it has found a quit signal waiting: that signal arrives at
// the handler as the signals are let in, and starts the grace again.
void catch_quit_signals()
{
  set_handlers();
  const itimerval stopped = {};
  setitimer(ITIMER_REAL, &stopped, nullptr);
  pthread_sigmask(SIG_UNBLOCK, &quit_and_alarm, nullptr);
}

bool quit_signal_came()
{
  return quit_signalled.load() != 0 || quit_signal_waits();
}

void leave_if_signalled()
{
  if (quit_signalled.load() != 0)
    std::exit(0);  // NOLINT(concurrency-mt-unsafe): only the main thread calls exit; the others end with _exit
}
