// Entry of the end-to-end tests. The library runs here without a display, only to load the
// data files and draw reference pictures; the game under test runs as a process of its own.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

int main(int argc, char **argv)
{
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  set_color_depth(24);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
END_OF_MAIN()
