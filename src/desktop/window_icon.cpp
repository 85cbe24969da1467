// The window's icon: the desktop icon's picture at 48 x 48, compiled in from the XPM that
// the data-file generator writes into the build tree.
#include "desktop/window_identity.h"

#ifdef UKLADANKA_HAS_WINDOW_ICON
#include "window_icon.xpm"
const char *const *const window_icon = window_icon_xpm;
#else
const char *const *const window_icon = nullptr;
#endif
