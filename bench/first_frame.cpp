// Starts the real game several times on the X server in DISPLAY and measures each start: the
// time until its first presented frame shows in the window (cell 1 shows the first dealt
// tile) and the game's peak resident memory once Escape has ended it. Prints every run and the
// medians. Usage: first_frame GAME ASSETS_DIR RUNS
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "first_tile.h"

using game_clock = std::chrono::steady_clock;

constexpr int GIVE_UP_SECONDS = 30;
constexpr int POLL_MICROSECONDS = 200;

struct start_figures {
  double first_frame_ms;
  long peak_rss_kib;
  int status;
};

static pid_t start_game(const char *game, const char *assets_dir)
{
  pid_t pid = fork();
  if (pid == 0) {
    // The game reads its data files from its working directory; its sound noise goes nowhere.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(assets_dir) == 0)
      execl(game, game, static_cast<char *>(nullptr));
    _exit(127);
  }
  return pid;
}

static bool window_shows(Display *d, const first_tile &t)
{
  XImage *img = XGetImage(d, DefaultRootWindow(d), t.x, t.y, t.w, t.h, AllPlanes, ZPixmap);
  if (!img)
    return false;
  bool same = true;
  for (int y = 0; y < t.h && same; y++) {
    for (int x = 0; x < t.w && same; x++) {
      unsigned long p = XGetPixel(img, x, y);
      std::uint32_t rgb = (p & img->red_mask) >> 16 << 16 | (p & img->green_mask) >> 8 << 8 | (p & img->blue_mask);
      same = rgb == t.rgb[y * t.w + x];
    }
  }
  XDestroyImage(img);
  return same;
}

static bool seconds_passed(game_clock::time_point since, int seconds)
{
  return game_clock::now() - since > std::chrono::seconds(seconds);
}

// Holds Escape (the game reads it only between frames) until the game has gone.
static int end_game(Display *d, pid_t pid, long *peak_rss_kib)
{
  KeyCode escape = XKeysymToKeycode(d, XK_Escape);
  XTestFakeKeyEvent(d, escape, True, 0);
  XFlush(d);
  game_clock::time_point since = game_clock::now();
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (seconds_passed(since, GIVE_UP_SECONDS)) {
      std::fprintf(stderr, "first_frame: the game did not end on Escape\n");
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    usleep(1000);
  }
  XTestFakeKeyEvent(d, escape, False, 0);
  XFlush(d);
  *peak_rss_kib = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static bool measure_start(Display *d, const first_tile &t, const char *game, const char *assets_dir, start_figures *f)
{
  game_clock::time_point start = game_clock::now();
  pid_t pid = start_game(game, assets_dir);
  if (pid < 0)
    return false;
  bool shown = false;
  while (!(shown = window_shows(d, t)) && !seconds_passed(start, GIVE_UP_SECONDS))
    usleep(POLL_MICROSECONDS);
  f->first_frame_ms = std::chrono::duration<double, std::milli>(game_clock::now() - start).count();
  f->status = end_game(d, pid, &f->peak_rss_kib);
  if (!shown)
    std::fprintf(stderr, "first_frame: the first tile never showed\n");
  return shown && f->status == 0;
}

template <typename T> static T median(std::vector<T> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int main(int argc, char **argv)
{
  if (argc != 4) {
    std::fprintf(stderr, "usage: first_frame GAME ASSETS_DIR RUNS\n");
    return 2;
  }
  first_tile tile = read_first_tile(argv[2]);
  Display *d = XOpenDisplay(nullptr);
  if (tile.rgb.empty() || !d) {
    std::fprintf(stderr, "first_frame: %s\n", d ? "cannot read the art sheet" : "no X display");
    return 1;
  }
  // The pointer rests inside the window, over nothing, so that the window gets the key.
  XTestFakeMotionEvent(d, -1, 240, 20, 0);
  XFlush(d);
  std::vector<double> times;
  std::vector<long> peaks;
  for (int run = 1; run <= std::atoi(argv[3]); run++) {
    start_figures f{};
    if (!measure_start(d, tile, argv[1], argv[2], &f))
      return 1;
    std::printf("run %d: first frame after %.1f ms, peak resident memory %ld KiB\n", run, f.first_frame_ms,
                f.peak_rss_kib);
    times.push_back(f.first_frame_ms);
    peaks.push_back(f.peak_rss_kib);
  }
  std::printf("median: first frame after %.1f ms, peak resident memory %ld KiB\n", median(times), median(peaks));
  XCloseDisplay(d);
  return 0;
}
