// A bare library window, started as the game starts its own up to the window: the library,
// the keyboard, the mouse, 24-bit colour and a 480 x 360 window, with the library's own icon
// and name. It then rests until it is killed. bench/window_map measures how soon it maps.
#include <allegro.h>

#include <cerrno>
#include <cstdlib>

int main()
{
  if (_install_allegro_version_check(SYSTEM_AUTODETECT, &errno, atexit, MAKE_VERSION(4, 4, 2)) != 0)
    return 1;
  install_keyboard();
  install_mouse();
  set_color_depth(24);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 480, 360, 0, 0) != 0)
    return 1;
  for (;;)
    rest(100);
}
END_OF_MAIN()
