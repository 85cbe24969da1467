// An X server of a test's own (Xvfb), for the cases that kill the server under the game or
// ask for a colour depth the shared one does not have.
#pragma once
#include <sys/types.h>

#include <string>

struct x_server {
  pid_t pid = -1;
  std::string display;  // ":N", chosen by the server itself
};

// Starts Xvfb with one 1024x768 screen of the given depth; false (with Xvfb's reason in why)
// when it does not come up.
bool start_x_server(x_server &x, int depth, std::string &why);
// Kills the server at once, as a crash or a lost connection would end it, and reaps it.
void kill_x_server(x_server &x);
