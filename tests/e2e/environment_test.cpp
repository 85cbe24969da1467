// Machines the game meets without its usual surroundings: no sound card, a display that is not
// set, that nobody serves, or whose server cannot give the game its window or reach its
// shared memory.
#include <gtest/gtest.h>

#include <sys/shm.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "game_session.h"
#include "screen_model.h"
#include "x_server.h"

namespace {

std::vector<std::string> all_lines(const game_run &run)
{
  std::vector<std::string> lines;
  std::istringstream in(read_file(run.stderr_file));
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// The sound library has nothing to say; the game says at most one line of its own, and plays.
TEST(Environment, NoSoundCardGivesAtMostOneLineOfOurs)
{
  game_session s;
  std::string why;
  ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why)) << why;
  screenshot shot;
  bool ready = wait_for_screen(s, frames_running, 60, shot) && sync_pointer(s);
  std::vector<std::string> said = all_lines(s.run);
  bool ended = escape_until_end(s, 30);
  end_session(s);
  EXPECT_TRUE(ready) << "no board came";
  EXPECT_TRUE(ended) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status);
  EXPECT_LE(said.size(), 1u);
  for (const std::string &line : said)
    EXPECT_EQ(0u, line.rfind("ukladanka: ", 0)) << line;
}

// A display number that no X server answers on.
std::string unserved_display()
{
  for (int n = 7001;; n++) {
    struct stat st;
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (stat(socket.c_str(), &st) != 0 && stat(lock.c_str(), &st) != 0)
      return ":" + std::to_string(n);
  }
}

// Runs the game with DISPLAY set to display (unset when empty) until it ends.
game_run run_on_display(const std::string &display, std::vector<std::string> &said)
{
  game_dir dir = make_game_dir(SOUND_TO_FILE);
  if (display.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", display.c_str(), 1);
  game_run run = launch_game(dir);
  if (!wait_for_end(run, 30))
    run.status = -1;
  said = all_lines(run);
  remove_game_dir(dir);
  return run;
}

// One line that says what is wrong with which display, and status 1. A server of depth 4 has
// no visual for a window in 24-bit colour; the Xvfb of Debian 12 (xorg-server 21) starts no
// server at depths 1 and 4 at all, so there the row is a display that the user named and
// nobody serves, which is what such a user meets.
TEST(Environment, DisplayFailuresAreNamedInOneLine)
{
  x_server depth_4;
  std::string why;
  std::string depth_4_display = start_x_server(depth_4, 4, why) ? depth_4.display : unserved_display();
  struct display_case {
    const char *what;
    std::string display;
    const char *reason;  // in the line, besides the display's name
  };
  const display_case cases[] = {
      {"DISPLAY unset", "", "DISPLAY is not set"},
      {"nobody serves it", unserved_display(), "cannot open"},
      {"a server of depth 4", depth_4_display, ""},
  };
  for (const display_case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> said;
    game_run run = run_on_display(c.display, said);
    EXPECT_EQ(1, run.status);
    ASSERT_EQ(1u, said.size()) << "expected one line" << game_said(run);
    EXPECT_EQ(0u, said[0].rfind("ukladanka: ", 0)) << said[0];
    EXPECT_NE(std::string::npos, said[0].find(c.reason)) << said[0];
    EXPECT_NE(std::string::npos, said[0].find(c.display)) << said[0];
  }
  kill_x_server(depth_4);
}

// A command that runs the game in an IPC namespace of its own, as a container or a sandbox
// does: root may make one itself, anyone else inside a user namespace of their own. Empty
// when this machine allows neither.
std::vector<std::string> ipc_namespace_launcher()
{
  const std::vector<std::string> launchers[] = {{"unshare", "--ipc"},
                                                {"unshare", "--user", "--map-root-user", "--ipc"}};
  for (const std::vector<std::string> &launcher : launchers) {
    std::string probe;
    for (const std::string &word : launcher)
      probe += word + " ";
    if (std::system((probe + "true >/dev/null 2>&1").c_str()) == 0)
      return launcher;
  }
  return {};
}

class SharedMemory : public testing::Test {
protected:
  void TearDown() override
  {
    end_session(s);
    if (planted >= 0)
      shmctl(planted, IPC_RMID, nullptr);
  }
  // Starts the game through the launcher and waits for its first board on the window.
  void see_the_board(const std::vector<std::string> &launcher)
  {
    std::string why;
    ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why, {}, launcher)) << why;
    screenshot shot;
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, shot))
        << "no board came; " << keep_screenshot(shot, "shm-no-board") << game_said(s.run);
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer" << game_said(s.run);
  }
  // A click slides a tile on the window, and Escape ends the game with status 0 and no line.
  void play_and_leave()
  {
    // The board's last cell is empty, so the tile beside it slides into it.
    constexpr int CELL = 8;
    click_at(s.dpy, cell_centre_x(1, CELL), cell_centre_y(1, CELL));
    screenshot shot;
    auto slid = [](const screenshot &sh) { return read_board(sh, 1)[CELL - 1] == 0; };
    EXPECT_TRUE(wait_for_screen(s, slid, 20, shot))
        << "the click slid no tile; " << keep_screenshot(shot, "shm-no-slide");
    ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
    EXPECT_EQ(0, s.run.status) << game_said(s.run);
    for (const std::string &line : all_lines(s.run))
      EXPECT_EQ(0u, line.rfind("ukladanka: ", 0)) << line;
  }
  game_session s;
  int planted = -1;  // the other program's segment, in the X server's IPC namespace
};

// The X server cannot reach a segment of shared memory that the game makes in an IPC
// namespace of its own, and refuses to attach it: the game draws on plain images instead, and
// plays. (An earlier build could not start there: the server refused request 130.)
TEST_F(SharedMemory, OutOfTheServersReachTheGamePlays)
{
  std::vector<std::string> launcher = ipc_namespace_launcher();
  if (launcher.empty())
    GTEST_SKIP() << "unshare can make no IPC namespace on this machine";
  see_the_board(launcher);
  if (!HasFatalFailure())
    play_and_leave();
}

// In an IPC namespace of its own the game's segment may go by an id that another program's
// segment has where the X server looks it up, and the server attaches that one. The game
// finds that the server does not see its memory there, lets the server go of it and draws on
// plain images: the window shows the game's board, not the other program's memory, and the
// game plays. A new namespace counts its ids from its own start, so such ids meet by chance;
// here the game's namespace is told to give its first segment the id of a grey one planted
// beside the server (shm_next_id, which only that namespace sees). (An earlier build attached
// the grey segment and showed it in every pixel, while the game played blind.)
TEST_F(SharedMemory, AnotherProgramsSegmentUnderTheGamesIdIsNotShown)
{
  std::vector<std::string> launcher = ipc_namespace_launcher();
  if (launcher.empty())
    GTEST_SKIP() << "unshare can make no IPC namespace on this machine";
  constexpr size_t IMAGE_BYTES = WINDOW_W * WINDOW_H * 4;
  planted = shmget(IPC_PRIVATE, IMAGE_BYTES, IPC_CREAT | 0600);
  ASSERT_GE(planted, 0) << "no segment could be planted";
  void *bytes = shmat(planted, nullptr, 0);
  ASSERT_NE(reinterpret_cast<void *>(-1), bytes);
  std::memset(bytes, 0x80, IMAGE_BYTES);
  shmdt(bytes);
  launcher.insert(launcher.end(),
                  {"sh", "-c", "echo " + std::to_string(planted) + " >/proc/sys/kernel/shm_next_id && exec \"$0\""});
  see_the_board(launcher);
  if (HasFatalFailure())
    return;
  // Last attached or let go by the server: the game's attach met the planted segment.
  shmid_ds state = {};
  ASSERT_EQ(0, shmctl(planted, IPC_STAT, &state));
  const char *server = std::getenv("XVFB_PID");
  ASSERT_TRUE(server) << "XVFB_PID is not set (tests/e2e/with_xvfb.sh sets it)";
  EXPECT_EQ(std::atoi(server), state.shm_lpid) << "the X server never attached the planted segment";
  EXPECT_EQ(0u, state.shm_nattch) << "the X server still holds the planted segment";
  play_and_leave();
}

}  // namespace
