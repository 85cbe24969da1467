// How soon a window shows on the X server in DISPLAY: starts the game (in its data folder) and
// a bare library window (bare_window) in turn, RUNS times each, and times each start from the
// fork to the MapNotify of its 480 x 360 top-level window. Both are then killed. Prints every
// start and the medians side by side, with their ratio.
// Usage: window_map GAME BARE_WINDOW ASSETS_DIR RUNS
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <climits>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

using bench_clock = std::chrono::steady_clock;

constexpr int GIVE_UP_MS = 20000;

static pid_t start(const char *program, const char *folder)
{
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(folder) == 0)
      execl(program, program, static_cast<char *>(nullptr));
    _exit(127);
  }
  return pid;
}

// Milliseconds from the fork to the map of a 480 x 360 child of the root window; -1 if none came.
static double time_to_map(Display *d, const char *program, const char *folder)
{
  XSync(d, True);  // whatever an earlier start left in the queue is not this one's
  auto started = bench_clock::now();
  pid_t pid = start(program, folder);
  double ms = -1;
  while (ms < 0) {
    double waited = std::chrono::duration<double, std::milli>(bench_clock::now() - started).count();
    if (waited > GIVE_UP_MS)
      break;
    if (!XPending(d)) {
      pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 5);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify)
      continue;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width == 480 && a.height == 360)
      ms = std::chrono::duration<double, std::milli>(bench_clock::now() - started).count();
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ms;
}

static double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char **argv)
{
  if (argc != 5) {
    std::fprintf(stderr, "usage: window_map GAME BARE_WINDOW ASSETS_DIR RUNS\n");
    return 2;
  }
  Display *d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "window_map: no X display\n");
    return 1;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  // The programs start in the data folder, so their names must not be relative to here.
  char game[PATH_MAX], bare[PATH_MAX];
  if (!realpath(argv[1], game) || !realpath(argv[2], bare)) {
    std::fprintf(stderr, "window_map: no such program\n");
    return 2;
  }
  const char *assets = argv[3];
  int runs = std::atoi(argv[4]);
  std::vector<double> game_ms, bare_ms;
  // In turn, so that a burst of load elsewhere on the machine falls on both alike.
  for (int run = 1; run <= runs; run++) {
    double g = time_to_map(d, game, assets), b = time_to_map(d, bare, assets);
    std::printf("run %d: game %.1f ms, bare library window %.1f ms\n", run, g, b);
    if (g >= 0)
      game_ms.push_back(g);
    if (b >= 0)
      bare_ms.push_back(b);
  }
  double g = median(game_ms), b = median(bare_ms);
  std::printf("window mapped, median of %d: game %.1f ms, bare library window %.1f ms, x%.2f\n", runs, g, b,
              b > 0 ? g / b : 0.0);
  XCloseDisplay(d);
  return game_ms.size() == static_cast<size_t>(runs) && bare_ms.size() == static_cast<size_t>(runs) ? 0 : 1;
}
