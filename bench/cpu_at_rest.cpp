// What the game spends while nothing moves, against a floor: in the X server of DISPLAY
// (XVFB_PID names the server's process), the processor time of the program and of the X
// server, in % of one core, for the floor program (the game's start-up and 200 Hz clock, then
// rest(1) in a loop) and for the game in four states: idle on a dealt board with the pointer
// over nothing, the left button held on a cell, the left button held on "Instrukcja" with the
// panel open, and a solved board with its pulse, left alone. On the solved board it also counts
// the pulse's steps per second from the window: the pulse steps once per frame, so this is the
// pace of the frames. Given a reference build, each run measures it too, right after the game,
// and the table sets the two side by side.
// Usage: cpu_at_rest FLOOR GAME [REFERENCE] RUNS SECONDS
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "at_rest_states.h"
#include "support/headless_start.h"

namespace {

// One run: the floor, and the states of each game measured (the game, then the reference).
struct run_figures {
  share states[2][STATE_COUNT];
  double pulse_rate[2] = {0, 0};
};

double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename F> double median_of(const std::vector<run_figures> &runs, F figure)
{
  std::vector<double> v;
  for (const run_figures &r : runs)
    v.push_back(figure(r));
  return median(v);
}

void print_summary(const std::vector<run_figures> &runs, int games)
{
  const char *names[2] = {"this game", "reference"};
  double floor = median_of(runs, [](const run_figures &r) { return r.states[0][FLOOR].total(); });
  std::printf("\n== medians of %zu runs, %% of one core (program + X server); goal: at most the factor"
              " times the floor, plus one point\n",
              runs.size());
  std::printf("%-40s", "state");
  for (int g = 0; g < games; g++)
    std::printf(" %10s %8s", names[g], "x floor");
  std::printf(" %8s %7s\n", "goal", "within");
  for (int st = 0; st < STATE_COUNT; st++) {
    std::printf("%-40s", STATES[st].name);
    double ours = 0;
    for (int g = 0; g < games; g++) {
      double total = median_of(runs, [&](const run_figures &r) { return r.states[g][st].total(); });
      double ratio = median_of(runs, [&](const run_figures &r) {
        double f = r.states[0][FLOOR].total();
        return f > 0 ? r.states[g][st].total() / f : 0;
      });
      std::printf(" %10.1f %8.2f", total, ratio);
      if (g == 0)
        ours = total;
    }
    if (st == FLOOR) {
      std::printf("\n");
      continue;
    }
    double goal = STATES[st].goal_factor * floor + 1;
    std::printf(" %8.1f %7s\n", goal, ours <= goal ? "yes" : "no");
  }
  std::printf("pulse steps per second on the solved board:");
  for (int g = 0; g < games; g++)
    std::printf(" %s %.0f", names[g], median_of(runs, [g](const run_figures &r) { return r.pulse_rate[g]; }));
  std::printf("\n");
}

void print_run(int run, const run_figures &r, int games)
{
  for (int g = 0; g < games; g++) {
    std::printf("run %d%s:", run, g ? " (reference)" : "");
    for (int st = g ? IDLE : FLOOR; st < STATE_COUNT; st++)
      std::printf("  %.1f+%.1f", r.states[g][st].program, r.states[g][st].server);
    std::printf("   (program+X, %% of a core: %sidle, held cell, held instructions, solved); pulse %.0f steps/s\n",
                g ? "" : "floor, ", r.pulse_rate[g]);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
  if ((argc != 5 && argc != 6) || server_pid() <= 0) {
    std::fprintf(stderr, "usage: cpu_at_rest FLOOR GAME [REFERENCE] RUNS SECONDS, on an X server named by DISPLAY"
                         " and XVFB_PID\n");
    return 2;
  }
  // The library runs here without a display, only to read the data files that the screen
  // tests compare the window with.
  start_headless_library();
  int games = argc == 6 ? 2 : 1;
  std::string floor = argv[1], game[2] = {argv[2], games == 2 ? argv[3] : ""};
  int runs = std::atoi(argv[argc - 2]);
  double seconds = std::atof(argv[argc - 1]);
  std::vector<run_figures> done;
  for (int run = 1; run <= runs; run++) {
    run_figures r;
    std::string why;
    bool ok = measure_floor(floor, seconds, r.states[0][FLOOR], why);
    for (int g = 0; g < games && ok; g++) {
      ok = measure_game(game[g], seconds, r.states[g], r.pulse_rate[g], why);
      r.states[g][FLOOR] = r.states[0][FLOOR];
    }
    if (!ok) {
      std::fprintf(stderr, "run %d: %s\n", run, why.c_str());
      continue;
    }
    print_run(run, r, games);
    done.push_back(r);
  }
  if (done.empty())
    return 1;
  print_summary(done, games);
  return 0;
}
END_OF_MAIN()
