/*
 * Starts and ends private X servers and proxies as child processes, and reserves display numbers
 * for the proxies. Xvfb picks its own number and reports it through a pipe, while a proxy gets one
 * held by a lock file and is ready once its socket accepts a connection. The pid and lock fields
 * record what is still held, so the ending calls know what to release.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game_process.h"

bool start_x_server(x_server &x, int depth, std::string &why)
{
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return false;
  }
  char errors[] = "/tmp/ukladanka-xvfb-XXXXXX";
  int err = mkstemp(errors);
  pid_t pid = fork_child();
  if (pid == 0) {
    // Xvfb writes the display number it picked to this descriptor once it is ready.
    dup2(fds[1], 4);
    dup2(err, 2);
    int out = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    std::string screen = "1024x768x" + std::to_string(depth);
    execlp("Xvfb", "Xvfb", "-displayfd", "4", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char *>(nullptr));
    _exit(127);
  }
  // With the parent's copy of the write end closed, the pipe reports its end if Xvfb dies, instead
  // of waiting out the 20 s.
  close(fds[1]);
  close(err);
  std::string number;
  pollfd p = {fds[0], POLLIN, 0};
  double until = now_s() + 20;
  char c;
  while (now_s() < until && poll(&p, 1, 100) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP)))
      continue;
    // The bytes "7" and newline make display ":7". End of file also stops the loop, and leaves
    // number empty if Xvfb died before reporting.
    if (read(fds[0], &c, 1) != 1 || c == '\n')
      break;
    number += c;
  }
  close(fds[0]);
  std::string said = read_file(errors);
  unlink(errors);
  // Set before the check, so that kill_x_server can end and reap a server that failed to report.
  x.pid = pid;
  if (number.empty()) {
    kill_x_server(x);
    why = "Xvfb at depth " + std::to_string(depth) + " did not start: " + said;
    return false;
  }
  x.display = ":" + number;
  return true;
}

// A server that outlives the signal it was sent is killed after 10 s.
static void end_x_server(x_server &x, int signal_number)
{
  if (x.pid <= 0)
    return;
  kill(x.pid, signal_number);
  int st = 0;
  // waitpid gives 0 only while the child still runs.
  for (double until = now_s() + 10; waitpid(x.pid, &st, WNOHANG) == 0; sleep_s(0.01)) {
    if (now_s() > until) {
      kill(x.pid, SIGKILL);
      waitpid(x.pid, &st, 0);
      break;
    }
  }
  x.pid = -1;
}

void kill_x_server(x_server &x)
{
  end_x_server(x, SIGKILL);
}

void shut_down_x_server(x_server &x)
{
  end_x_server(x, SIGTERM);
}

std::string socket_of(int display)
{
  return "/tmp/.X11-unix/X" + std::to_string(display);
}

// From 600 on, far above the numbers Xvfb picks for itself.
int reserve_display(std::string &lock)
{
  constexpr int FIRST = 600, COUNT = 300;
  for (int i = 0; i < COUNT; i++) {
    // Starting from the pid spreads tests that run side by side: pid 12345 tries 645 first, then
    // 646, wrapping from 899 to 600.
    int n = FIRST + (getpid() + i) % COUNT;
    if (access(socket_of(n).c_str(), F_OK) == 0)
      continue;
    lock = "/tmp/.X" + std::to_string(n) + "-lock";
    // O_EXCL makes the claim atomic: of two tests after the same number, one creates the file and
    // the other moves on.
    int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
    if (fd < 0)
      continue;
    char pid[16];
    int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
    bool written = write(fd, pid, length) == length;
    close(fd);
    if (written)
      return n;
    unlink(lock.c_str());
  }
  lock.clear();
  return -1;
}

static bool socket_answers(const std::string &path)
{
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // A socket file left by a dead server refuses the connection, so the path's existence alone
  // would not do.
  bool answers = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

bool start_x_proxy(x_proxy &p, const std::string &server, std::string &why)
{
  int number = reserve_display(p.lock);
  if (number < 0) {
    why = "no free display number for the proxy";
    return false;
  }
  p.display = ":" + std::to_string(number);
  // -n: the servers of the tests ask for no authorisation; -k: the proxy outlives its clients.
  p.pid = spawn_helper({"xtrace", "-n", "-k", "-d", server, "-D", p.display, "-o", "/dev/null"});
  double until = now_s() + 20;
  while (now_s() < until) {
    int st = 0;
    // The proxy has exited and is reaped here, so its pid must not be signalled again.
    if (waitpid(p.pid, &st, WNOHANG) == p.pid) {
      p.pid = -1;
      why = "xtrace did not start (is it installed? tools/setup.sh)";
      return false;
    }
    if (socket_answers(socket_of(number)))
      return true;
    sleep_s(0.05);
  }
  why = "xtrace did not open " + p.display;
  return false;
}

void stall_x_proxy(const x_proxy &p)
{
  if (p.pid > 0)
    kill(p.pid, SIGSTOP);
}

void stop_x_proxy(x_proxy &p)
{
  end_helper(p.pid);
  if (p.lock.empty())
    return;
  // Killed, the proxy leaves its socket behind.
  unlink(socket_of(std::atoi(p.display.c_str() + 1)).c_str());
  // The lock goes last: while it exists no other test can reserve the number, so the socket
  // removed above cannot be a new owner's.
  unlink(p.lock.c_str());
  p.lock.clear();
}
