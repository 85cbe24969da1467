// The window's icon: the desktop icon's picture, compiled in from the XPM (48 x 48) and the
// ARGB list (the smaller sizes too) that the data-file generator writes into the build tree.
#include "desktop/window_identity.h"

#ifdef UKLADANKA_HAS_WINDOW_ICON
#include "window_icon.xpm"
#include "window_icon_argb.inc"
const char *const *const window_icon = window_icon_xpm;
const unsigned long *const window_icon_argb = window_icon_argb_data;
const int window_icon_argb_longs = sizeof window_icon_argb_data / sizeof *window_icon_argb_data;
#else
const char *const *const window_icon = nullptr;
const unsigned long *const window_icon_argb = nullptr;
const int window_icon_argb_longs = 0;
#endif
