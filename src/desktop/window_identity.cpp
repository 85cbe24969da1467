// The window's class and icon, handed to the library before it opens the window.
#include "desktop/window_identity.h"

#include <allegro.h>
#include <xalleg.h>

void set_window_identity()
{
  // The library names its top-level window while it starts; called after that, this would
  // rename only the drawing window inside it, which no desktop looks at.
  xwin_set_window_name(WINDOW_INSTANCE, WINDOW_CLASS);
  // The library's XPM reader takes char ** but only reads through it. A null icon makes the
  // library set none at all, rather than its own picture.
  allegro_icon = const_cast<char **>(window_icon);
}
