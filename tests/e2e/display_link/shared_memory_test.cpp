// The game's stand-in for the shared-memory attach, on a real X server, in a program of its
// own: the end-to-end program must not have the game's stand-ins in the way of its own calls.
// The stand-in takes only the attach's own refusal: an error that an earlier request brings
// into its wait is the game's, and reaches the game's handler. (An earlier build took any
// error there for a refused attach, and swallowed it.) It marks the game's segment for removal
// before the server can attach it, so that a game killed at any moment after leaves none on
// the machine.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr size_t SEGMENT_SIZE = 4096;

int attachments(int id)
{
  shmid_ds state = {};
  return shmctl(id, IPC_STAT, &state) == 0 ? static_cast<int>(state.shm_nattch) : -1;
}

std::vector<int> refused_requests;  // what the game's handler was told of

int game_handler(Display *, XErrorEvent *e)
{
  refused_requests.push_back(e->request_code);
  return 0;
}

// A window that no client made: mapping it is refused with BadWindow.
constexpr Window NO_SUCH_WINDOW = 0x1fffff;

struct attach_case {
  const char *name;
  bool earlier_error;      // a request refused before the attach, its error not yet read
  bool segment_reachable;  // the server can attach the segment
};

const attach_case CASES[] = {
    {"an attach", false, true},
    {"an attach after an earlier request was refused", true, true},
    {"an attach refused", false, false},
    {"an attach refused after an earlier request was refused", true, false},
};

TEST(SharedMemoryAttach, TakesOnlyItsOwnRefusal)
{
  Display *dpy = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, dpy);
  ASSERT_TRUE(XShmQueryExtension(dpy)) << "the X server has no shared memory";
  XSetErrorHandler(game_handler);
  for (const attach_case &c : CASES) {
    SCOPED_TRACE(c.name);
    refused_requests.clear();
    XShmSegmentInfo segment = {};
    segment.shmid = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    ASSERT_GE(segment.shmid, 0);
    // A segment removed before anyone attached it is gone: the server cannot reach it.
    if (c.segment_reachable)
      segment.shmaddr = static_cast<char *>(shmat(segment.shmid, nullptr, 0));
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (c.earlier_error)
      XMapWindow(dpy, NO_SUCH_WINDOW);
    Bool attached = XShmAttach(dpy, &segment);
    XSync(dpy, False);
    EXPECT_EQ(c.segment_reachable, attached != False);
    std::vector<int> expected;
    if (c.earlier_error)
      expected.push_back(X_MapWindow);
    EXPECT_EQ(expected, refused_requests) << "the requests refused that the game was told of";
    if (attached)
      XShmDetach(dpy, &segment);
    XSync(dpy, False);
    if (segment.shmaddr)
      shmdt(segment.shmaddr);
  }
  XCloseDisplay(dpy);
}

[[noreturn]] int kill_the_game(Display *, XErrorEvent *)
{
  raise(SIGKILL);
  _exit(1);
}

// A game killed while its X server attaches its segment (kill -9, an out-of-memory killer)
// leaves none on the machine: the segment was marked for removal before the attach went out,
// and goes as soon as the server has let go of the dead game's attachment. The kill comes from
// the game's own error handler, which the stand-in calls while it waits for the server's
// answer to the attach. (An earlier build marked the segment only after that answer, and a
// game killed meanwhile left the segment behind.)
TEST(SharedMemoryAttach, AGameKilledWhileTheServerAttachesLeavesNoSegment)
{
  int ids[2];
  ASSERT_EQ(0, pipe(ids));
  pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    close(ids[0]);
    Display *dpy = XOpenDisplay(nullptr);
    XShmSegmentInfo segment = {};
    segment.shmid = shmget(IPC_PRIVATE, SEGMENT_SIZE, IPC_CREAT | 0600);
    segment.shmaddr = static_cast<char *>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    if (!dpy || write(ids[1], &segment.shmid, sizeof segment.shmid) != sizeof segment.shmid)
      _exit(1);
    XSetErrorHandler(kill_the_game);
    XMapWindow(dpy, NO_SUCH_WINDOW);
    XShmAttach(dpy, &segment);
    _exit(1);
  }
  close(ids[1]);
  int id = -1;
  bool told = read(ids[0], &id, sizeof id) == sizeof id;
  close(ids[0]);
  int status = 0;
  waitpid(game, &status, 0);
  ASSERT_TRUE(told) << "the game made no segment";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game was not killed mid-attach";
  // The server lets go of the dead game's attachment once it has seen its connection close.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (attachments(id) >= 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(-1, attachments(id)) << "shared-memory segment " << id << " is left behind";
  shmctl(id, IPC_RMID, nullptr);
}

}  // namespace
