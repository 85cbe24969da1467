// The game's stand-in for the shared-memory attach, on a real X server, in a program of its
// own: the end-to-end program must not have the game's stand-ins in the way of its own calls.
// The stand-in takes only the attach's own refusal: an error that an earlier request brings
// into its wait is the game's, and reaches the game's handler. (An earlier build took any
// error there for a refused attach, and swallowed it.)
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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

}  // namespace
