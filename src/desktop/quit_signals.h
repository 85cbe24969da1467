// The signals that end the game from outside (Ctrl+C, a log-out, a closed terminal), and the
// way out the game's loops take when one has come.
#pragma once
#include <atomic>

extern std::atomic<int> quit_signalled;  // 0; 1 once SIGINT, SIGTERM or SIGHUP came; never reset; signal context

// Before the library starts: the three signals wait (blocked) instead of reaching the
// library's own handlers, which end the program from inside the handler. SIGPIPE is ignored,
// so that a lost X server shows as a lost connection, not as a signal. A signal ignored when
// the game started stays ignored (nohup).
void hold_quit_signals();
// Once the library is up (and after hold_quit_signals): the game's handler in place of the
// library's, the signals let in. The handler only sets quit_signalled and arms the last resort.
void catch_quit_signals();

// The last resort: QUIT_GRACE_S seconds after a quit signal, even one still waiting while the
// library starts, the program ends with status 0 if its loops have not ended it by then. The
// graceful way takes milliseconds; a main thread kept inside the library by an X display that
// has stopped answering never takes it.
constexpr int QUIT_GRACE_S = 1;

// A quit signal has come: quit_signalled, or one on its way to the handler, which a thread
// other than the one it interrupts may see first.
bool quit_signal_came();

// Ends the program with status 0 once quit_signalled is set: exit() runs the atexit handlers,
// among them the game's shut-down, which start-up registers.
void leave_if_signalled();
