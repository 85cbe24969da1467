#include "game_process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shell/resources.h"

namespace fs = std::filesystem;

game_dir make_game_dir(sound_setup sound)
{
  char tmpl[] = "/tmp/ukladanka-e2e-XXXXXX";
  game_dir dir;
  dir.root = mkdtemp(tmpl);
  dir.work = dir.root + "/work";
  dir.home = dir.root + "/home";
  fs::create_directory(dir.work);
  fs::create_directory(dir.home);
  for (const data_file &f : DATA_FILES)
    fs::copy_file(fs::path(ASSETS_DIR) / f.name, fs::path(dir.work) / f.name);
  if (sound == SOUND_TO_FILE) {
    // The null slave paces nothing and plays nothing; the file plugin keeps what was mixed.
    dir.audio_file = dir.root + "/audio.raw";
    write_file(dir.home + "/.asoundrc",
               "pcm.!default { type file; slave.pcm \"null\"; file \"" + dir.audio_file + "\"; format \"raw\" }\n");
  }
  return dir;
}

void remove_game_dir(const game_dir &dir)
{
  std::error_code ignored;
  fs::remove_all(dir.root, ignored);
}

game_run launch_game(const game_dir &dir, bool with_display)
{
  // E2E_GAME runs the tests against another build of the game, an older one say.
  const char *other = std::getenv("E2E_GAME");
  const char *game = other && other[0] ? other : GAME_EXE;
  return launch_program(dir, game, with_display);
}

game_run launch_program(const game_dir &dir, const std::string &program, bool with_display)
{
  game_run run;
  run.stderr_file = dir.root + "/stderr.txt";
  std::vector<char *> argv;
  for (const std::string &word : dir.launcher)
    argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(const_cast<char *>(program.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork_child();
  if (pid == 0) {
    int err = open(run.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(out, 1);
    // The game starts as from a terminal, whatever the test runner ignores or blocks: a shell
    // without job control starts background jobs with SIGINT ignored, nohup ignores SIGHUP,
    // and the game keeps a signal ignored that it was started with.
    for (int s : {SIGINT, SIGTERM, SIGHUP})
      signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(dir.work.c_str()) != 0)
      _exit(127);
    setenv("HOME", dir.home.c_str(), 1);
    if (!with_display)
      unsetenv("DISPLAY");
    for (const std::string &setting : dir.environment)
      putenv(const_cast<char *>(setting.c_str()));
    if (dir.bound_by_permissions && geteuid() == 0) {
      // Root keeps what its bounding set holds across exec; without these two, it meets
      // file permissions as any user does.
      if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0 || prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) != 0)
        _exit(126);
    }
    // The launcher is looked for on PATH, the program at its path alone.
    if (dir.launcher.empty())
      execv(argv[0], argv.data());
    else
      execvp(argv[0], argv.data());
    _exit(127);
  }
  run.pid = pid;
  return run;
}

pid_t fork_child()
{
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(127);
  }
  return pid;
}

pid_t spawn_helper(const std::vector<std::string> &args, const std::vector<std::string> &environment)
{
  pid_t pid = fork_child();
  if (pid == 0) {
    int out = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(out, 2);
    for (const std::string &setting : environment)
      putenv(const_cast<char *>(setting.c_str()));
    std::vector<char *> argv;
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void end_helper(pid_t &pid)
{
  if (pid <= 0)
    return;
  kill(pid, SIGKILL);
  int st = 0;
  waitpid(pid, &st, 0);
  pid = -1;
}

bool game_alive(game_run &run)
{
  if (run.ended || run.pid <= 0)
    return false;
  int st = 0;
  if (waitpid(run.pid, &st, WNOHANG) != run.pid)
    return true;
  run.ended = true;
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return false;
}

bool wait_for_end(game_run &run, double timeout_s)
{
  double until = now_s() + timeout_s;
  while (game_alive(run)) {
    if (now_s() > until) {
      stop_game(run);
      return false;
    }
    sleep_s(0.02);
  }
  return true;
}

void stop_game(game_run &run)
{
  if (!game_alive(run))
    return;
  kill(run.pid, SIGKILL);
  int st = 0;
  waitpid(run.pid, &st, 0);
  run.ended = true;
  run.status = 128 + SIGKILL;
}

std::vector<std::string> game_messages(const game_run &run)
{
  std::vector<std::string> lines;
  std::istringstream in(read_file(run.stderr_file));
  std::string line;
  while (std::getline(in, line)) {
    // alsa-lib reports a missing card or mixer itself; the game goes on silently then.
    if (line.rfind("ALSA lib ", 0) == 0)
      continue;
    lines.push_back(line);
  }
  return lines;
}

std::string game_said(const game_run &run)
{
  std::string text = "; the game said:";
  for (const std::string &line : game_messages(run))
    text += "\n  " + line;
  return text;
}

std::string read_file(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void write_file(const std::string &path, const std::string &bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

long file_size(const std::string &path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void sleep_s(double seconds)
{
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double now_s()
{
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A mapping of a segment names it "/SYSV<key>" and gives its id in the inode's column.
std::vector<int> shared_memory_of(pid_t pid)
{
  std::vector<int> ids;
  std::istringstream maps(read_file("/proc/" + std::to_string(pid) + "/maps"));
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, mode, offset, device, path;
    long inode = 0;
    if (fields >> range >> mode >> offset >> device >> inode >> path && path.rfind("/SYSV", 0) == 0)
      ids.push_back(static_cast<int>(inode));
  }
  return ids;
}

bool shared_memory_exists(int id)
{
  std::istringstream table(read_file("/proc/sysvipc/shm"));
  std::string line;
  std::getline(table, line);  // the heading
  for (; std::getline(table, line);) {
    std::istringstream fields(line);
    long key = 0;
    int shmid = -1;
    if (fields >> key >> shmid && shmid == id)
      return true;
  }
  return false;
}
