// Test entry: the library started without a display, as the generator and the game's
// headless tests run it (memory bitmaps, 24-bit colour, red in the low byte).
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

int main(int argc, char **argv) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  set_color_depth(24);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
END_OF_MAIN()
