// The real game as a child process: a working directory of its own with copies of the data
// files, a HOME whose ALSA set-up decides where the sound goes, and its stderr kept in a file.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

enum sound_setup {
  SOUND_TO_FILE,  // the default ALSA device writes the mixed output into audio_file
  SOUND_NO_CARD,  // ALSA as it stands on a machine without a sound card
};

struct game_dir {
  std::string root;                      // temporary directory holding everything below
  std::string work;                      // the game's working directory, with copies of the data files
  std::string home;                      // HOME of the game
  std::string audio_file;                // the ALSA file sink's output (SOUND_TO_FILE only)
  std::vector<std::string> environment;  // NAME=VALUE settings for the game alone
  // A command that starts the game in its place, given the game's path as its last argument
  // (unshare, say); empty: the game is started itself. It must exec the game, not fork it, so
  // that the process the test waits for is the game's.
  std::vector<std::string> launcher;
  // The game runs without root's way past file permissions (when the tests run as root), so
  // that a file nobody may read is unreadable to it too.
  bool bound_by_permissions = false;
};

game_dir make_game_dir(sound_setup sound);
void remove_game_dir(const game_dir &dir);

struct game_run {
  pid_t pid = -1;
  std::string stderr_file;
  bool ended = false;
  int status = 0;  // exit status, or 128 + signal when a signal ended it
};

// Starts the game in dir.work. Without a display, DISPLAY is removed from its environment.
game_run launch_game(const game_dir &dir, bool with_display = true);
// Starts another program the same way (a build of the game to compare with, say).
game_run launch_program(const game_dir &dir, const std::string &program, bool with_display = true);
// True while the process has not ended (reaps it once it has).
bool game_alive(game_run &run);
// Waits up to timeout_s for the end; kills the game and returns false when it runs on.
bool wait_for_end(game_run &run, double timeout_s);
// Kills a game that still runs; for clean-up after a failed test.
void stop_game(game_run &run);

// fork() for a child that dies with the test program: a test program killed by its time-out
// must not leave a game, an X server or a helper spinning behind it. 0 in the child.
pid_t fork_child();
// A helper program (an X proxy, a window manager and what it needs) with its output thrown
// away and the environment settings (NAME=VALUE) added to the test program's; it dies with
// the test program. end_helper kills it at once and reaps it.
pid_t spawn_helper(const std::vector<std::string> &args, const std::vector<std::string> &environment = {});
void end_helper(pid_t &pid);

// The System V shared-memory segments a running process has mapped (the library's image of
// the window), and whether a segment is still on the machine.
std::vector<int> shared_memory_of(pid_t pid);
bool shared_memory_exists(int id);

// What the game itself printed on stderr: its lines, without the ALSA library's own noise.
std::vector<std::string> game_messages(const game_run &run);
// The same, as one text for a failure message.
std::string game_said(const game_run &run);

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);
long file_size(const std::string &path);
void sleep_s(double seconds);
double now_s();  // monotonic seconds
