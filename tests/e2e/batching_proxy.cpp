// A link between the game and the X server that hands the server's data over in batches.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game_process.h"
#include "x_server.h"

namespace {

// One client's connection: its own socket, the proxy's to the server, and what the server sent
// that waits for the next batch.
struct relay {
  int client, server;
  std::string held;
};

sockaddr_un address_of(const std::string &path)
{
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

bool write_all(int fd, const char *bytes, size_t size)
{
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads what fd has; false at its end or on an error.
bool read_some(int fd, std::string &into)
{
  char bytes[65536];
  ssize_t n = read(fd, bytes, sizeof bytes);
  if (n <= 0)
    return false;
  into.append(bytes, static_cast<size_t>(n));
  return true;
}

void end_relay(relay &r)
{
  close(r.client);
  close(r.server);
  r.client = r.server = -1;
}

// The proxy's process: accepts clients for as long as it runs, and relays each to the server.
[[noreturn]] void run_proxy(int listener, const std::string &server_path, double batch_s)
{
  signal(SIGPIPE, SIG_IGN);
  std::vector<relay> relays;
  double next_batch = now_s() + batch_s;
  for (;;) {
    std::vector<pollfd> fds = {{listener, POLLIN, 0}};
    for (const relay &r : relays) {
      fds.push_back({r.client, POLLIN, 0});
      fds.push_back({r.server, POLLIN, 0});
    }
    int wait_ms = static_cast<int>((next_batch - now_s()) * 1000) + 1;
    poll(fds.data(), fds.size(), wait_ms > 0 ? wait_ms : 0);
    for (size_t i = 0; i < relays.size(); i++) {
      relay &r = relays[i];
      std::string sent;
      if ((fds[1 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) &&
          !(read_some(r.client, sent) && write_all(r.server, sent.data(), sent.size())))
        end_relay(r);
      else if ((fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) && !read_some(r.server, r.held)) {
        write_all(r.client, r.held.data(), r.held.size());
        end_relay(r);
      }
    }
    // After the relays polled, whose places in fds follow the listener's.
    int client = fds[0].revents & POLLIN ? accept(listener, nullptr, nullptr) : -1;
    if (client >= 0) {
      int server = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address = address_of(server_path);
      if (connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        relays.push_back({client, server, ""});
      else {
        close(client);
        close(server);
      }
    }
    if (now_s() >= next_batch) {
      for (relay &r : relays) {
        if (r.client >= 0 && !write_all(r.client, r.held.data(), r.held.size()))
          end_relay(r);
        r.held.clear();
      }
      next_batch = now_s() + batch_s;
    }
    relays.erase(std::remove_if(relays.begin(), relays.end(), [](const relay &r) { return r.client < 0; }),
                 relays.end());
  }
}

}  // namespace

bool start_batching_proxy(x_proxy &p, const std::string &server, double batch_s, std::string &why)
{
  int number = reserve_display(p.lock);
  if (number < 0) {
    why = "no free display number for the proxy";
    return false;
  }
  p.display = ":" + std::to_string(number);
  // Listening before the proxy's process starts: the game may connect at once.
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = address_of(socket_of(number));
  if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener, 8) != 0) {
    close(listener);
    why = "the proxy cannot listen on " + socket_of(number) + ": " + std::strerror(errno);
    return false;
  }
  std::string server_path = socket_of(std::atoi(server.c_str() + server.find(':') + 1));
  p.pid = fork_child();
  if (p.pid == 0) {
    run_proxy(listener, server_path, batch_s);
  }
  close(listener);
  return p.pid > 0;
}
