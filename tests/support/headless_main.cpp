// The entry of every test program: the library started without a display (the end-to-end
// tests use it too, to read the data files for their reference pictures), then the cases.
#include <allegro.h>
#include <gtest/gtest.h>

#include "support/headless_start.h"

int main(int argc, char **argv)
{
  start_headless_library();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
END_OF_MAIN()
