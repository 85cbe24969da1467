#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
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
  close(fds[1]);
  close(err);
  std::string number;
  pollfd p = {fds[0], POLLIN, 0};
  double until = now_s() + 20;
  char c;
  while (now_s() < until && poll(&p, 1, 100) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  std::string said = read_file(errors);
  unlink(errors);
  x.pid = pid;
  if (number.empty()) {
    kill_x_server(x);
    why = "Xvfb at depth " + std::to_string(depth) + " did not start: " + said;
    return false;
  }
  x.display = ":" + number;
  return true;
}

void kill_x_server(x_server &x)
{
  if (x.pid <= 0) return;
  kill(x.pid, SIGKILL);
  int st = 0;
  waitpid(x.pid, &st, 0);
  x.pid = -1;
}
