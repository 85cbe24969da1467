// The game's stand-in for the shared-memory attach, on a real X server, in a program of its
// own: the end-to-end program must not have the game's stand-ins in the way of its own calls.
// The stand-in takes only the attach's own refusal: an error that an earlier request brings
// into its wait is the game's, and reaches the game's handler. (An earlier build took any
// error there for a refused attach, and swallowed it.) It turns down a segment that the server
// found under the game's id but that is not the game's memory, and marks the game's segment
// for removal before the server can attach it, so that a game killed at any moment after
// leaves none on the machine.
#include <gtest/gtest.h>

#include <allegro.h>
#include <xalleg.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::vector<int> refused_requests;  // what the game's handler was told of

int game_handler(Display *, XErrorEvent *e)
{
  refused_requests.push_back(e->request_code);
  return 0;
}

// A window that no client made: mapping it is refused with BadWindow.
constexpr Window NO_SUCH_WINDOW = 0x1fffff;

constexpr size_t SEGMENT_SIZE = 4096;

// What the library has made by the time it attaches its image, and the stand-in draws with: a
// window of the screen's visual and depth, and a drawing context for it.
Display *open_as_the_library()
{
  Display *dpy = XOpenDisplay(nullptr);
  if (!dpy)
    return nullptr;
  int screen = DefaultScreen(dpy);
  _xwin.visual = DefaultVisual(dpy, screen);
  _xwin.window_depth = DefaultDepth(dpy, screen);
  _xwin.window = RootWindow(dpy, screen);
  _xwin.gc = DefaultGC(dpy, screen);
  return dpy;
}

// What the server finds under the id the game hands it.
enum server_finds {
  GAME_MEMORY,       // the game's own segment
  NOTHING,           // no segment it can reach (the game's is gone, or in another IPC namespace)
  ANOTHER_PROGRAMS,  // a segment of another program's, as in another IPC namespace with the same id
};

struct attach_case {
  const char *name;
  bool earlier_error;  // a request refused before the attach, its error not yet read
  server_finds finds;
};

const attach_case CASES[] = {
    {"an attach", false, GAME_MEMORY},
    {"an attach after an earlier request was refused", true, GAME_MEMORY},
    {"an attach refused", false, NOTHING},
    {"an attach refused after an earlier request was refused", true, NOTHING},
    {"another program's segment", false, ANOTHER_PROGRAMS},
    {"another program's segment after an earlier request was refused", true, ANOTHER_PROGRAMS},
};

// A segment of another program's, all of it one grey, which that program holds attached: it
// lives on after the server lets go of it, however the stand-in marked it.
int grey_segment(void *&bytes)
{
  int id = shmget(IPC_PRIVATE, SEGMENT_SIZE, IPC_CREAT | 0600);
  bytes = shmat(id, nullptr, 0);
  std::memset(bytes, 0x80, SEGMENT_SIZE);
  return id;
}

int attachments(int id)
{
  shmid_ds state = {};
  return shmctl(id, IPC_STAT, &state) == 0 ? static_cast<int>(state.shm_nattch) : -1;
}

TEST(SharedMemoryAttach, TakesOnlyItsOwnRefusalAndOnlyItsOwnMemory)
{
  Display *dpy = open_as_the_library();
  ASSERT_NE(nullptr, dpy);
  ASSERT_TRUE(XShmQueryExtension(dpy)) << "the X server has no shared memory";
  XSetErrorHandler(game_handler);
  for (const attach_case &c : CASES) {
    SCOPED_TRACE(c.name);
    refused_requests.clear();
    // As the library makes it: created, attached by the game, not yet marked for removal.
    XShmSegmentInfo segment = {};
    segment.shmid = shmget(IPC_PRIVATE, SEGMENT_SIZE, IPC_CREAT | 0600);
    ASSERT_GE(segment.shmid, 0);
    segment.readOnly = True;
    // A segment removed before anyone attached it is gone: the server cannot reach it.
    if (c.finds != NOTHING)
      segment.shmaddr = static_cast<char *>(shmat(segment.shmid, nullptr, 0));
    else
      shmctl(segment.shmid, IPC_RMID, nullptr);
    // The server looks the id up where the other program's segment goes by it.
    void *other_bytes = nullptr;
    int own_id = segment.shmid;
    if (c.finds == ANOTHER_PROGRAMS)
      segment.shmid = grey_segment(other_bytes);
    if (c.earlier_error)
      XMapWindow(dpy, NO_SUCH_WINDOW);
    Bool attached = XShmAttach(dpy, &segment);
    XSync(dpy, False);
    EXPECT_EQ(c.finds == GAME_MEMORY, attached != False);
    std::vector<int> expected;
    if (c.earlier_error)
      expected.push_back(X_MapWindow);
    EXPECT_EQ(expected, refused_requests) << "the requests refused that the game was told of";
    if (other_bytes) {
      EXPECT_EQ(1, attachments(segment.shmid)) << "the server still holds the other program's segment";
      shmdt(other_bytes);
      shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    if (attached)
      XShmDetach(dpy, &segment);
    XSync(dpy, False);
    if (segment.shmaddr)
      shmdt(segment.shmaddr);
    shmctl(own_id, IPC_RMID, nullptr);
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
    Display *dpy = open_as_the_library();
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
