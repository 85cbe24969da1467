// Signals that end the game: they only raise a flag, and the game's loops act on it; a last
// resort ends the game when its main thread cannot get back to a loop.
#include "desktop/quit_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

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

// The last resort's wake-up: on_quit_signal writes a byte, the last resort reads it. The
// write end does not block, so a burst of signals never holds up a handler.
static int wake_last_resort[2] = {-1, -1};
// The quit signals waiting blocked while the library starts, as a signalfd; -1 without one.
static int held_signals = -1;

// Sleeps out the grace whatever interrupts it, then ends every thread at once: exit() would
// run the shut-down that the stalled main thread may be holding up.
[[noreturn]] static void end_after_grace()
{
  timespec grace = {QUIT_GRACE_MS / 1000, QUIT_GRACE_MS % 1000 * 1000000L};
  while (nanosleep(&grace, &grace) != 0 && errno == EINTR) {
  }
  _exit(0);
}

// The last resort's thread sleeps in poll() until a quit signal: once the library is up the
// handler wakes it; while the library starts, the signal waits blocked in every thread and
// the signalfd shows it waiting, without taking it (the handler takes it when start-up lets
// it in). A poll that fails leaves the game without its last resort, never ends it.
static void *last_resort(void *)
{
  pollfd watched[2] = {{wake_last_resort[0], POLLIN, 0}, {held_signals, POLLIN, 0}};  // poll skips an fd of -1
  for (;;) {
    if (poll(watched, 2, -1) > 0)
      end_after_grace();
    if (errno != EINTR)
      return nullptr;
  }
}

// Started with the quit signals blocked, which the thread keeps, so that they reach the
// main thread's handler; a signal ignored at start is not one it waits for.
static void start_last_resort()
{
  if (pipe2(wake_last_resort, O_CLOEXEC) != 0)
    return;
  fcntl(wake_last_resort[1], F_SETFL, O_NONBLOCK);
  sigset_t waited;
  sigemptyset(&waited);
  for (int i = 0; i < QUIT_SIGNAL_COUNT; i++) {
    if (!ignored_at_start[i])
      sigaddset(&waited, QUIT_SIGNALS[i]);
  }
  held_signals = signalfd(-1, &waited, SFD_CLOEXEC | SFD_NONBLOCK);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, last_resort, nullptr) == 0)
    pthread_detach(thread);
}

void hold_quit_signals()
{
  note_ignored_signals();
  signal(SIGPIPE, SIG_IGN);
  // The library saves the handlers it finds and puts them back when it closes: set ours
  // first, so that a signal during or after shut-down still only raises the flag.
  set_quit_handlers();
  mask_quit_signals(SIG_BLOCK);
  start_last_resort();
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
  int saved_errno = errno;
  char wake = 1;
  if (wake_last_resort[1] >= 0 && write(wake_last_resort[1], &wake, 1) < 0) {
    // Full of earlier wake-ups: the last resort is awake already.
  }
  errno = saved_errno;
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
