// How a desktop knows the game's window: its class, which ties it to the desktop entry, and
// its icon in the title bar and the task bar, there before the window is first shown.
#pragma once

// The window's WM_CLASS pair, instance and class. CMakeLists.txt states both and writes the
// class into the desktop entry's StartupWMClass too, so that the entry and the window agree.
constexpr char WINDOW_INSTANCE[] = UKLADANKA_WINDOW_INSTANCE;
constexpr char WINDOW_CLASS[] = UKLADANKA_WINDOW_CLASS;

// The window's icon as XPM data, drawn at build time by make_assets --xpm; null in a build
// without the generator, which then leaves the window without an icon of its own.
extern const char *const *const window_icon;  // window_icon.cpp
// The same picture as _NET_WM_ICON's data, which managers and panels of the EWMH read: width,
// height and ARGB pixels of each size in turn, window_icon_argb_longs in all; null with window_icon.
extern const unsigned long *const window_icon_argb;  // window_icon.cpp
extern const int window_icon_argb_longs;             // window_icon.cpp

// The library's X11 window icon, XPM data that it reads when it creates its window. The
// manual documents it, but no installed header declares it.
extern "C" void *allegro_icon;  // the library's; written by name_window
// The library's lock around its X connection, which its input thread uses too; exported by
// the library, declared in no installed header.
extern "C" void _xwin_lock(struct BITMAP *);
extern "C" void _xwin_unlock(struct BITMAP *);

// Names the window's class, and keeps the library from setting an icon of its own. Must run
// before the library starts, because that is when it creates and names its window.
void name_window();  // writes the library's window name, allegro_icon
// Between the library's start and the window's first showing, when a window manager reads
// them: hands the desktop the game's icon, in WM_HINTS for the managers that read only that
// (its colours made from the screen's TrueColor visual without asking the X server for each)
// and in _NET_WM_ICON for the rest.
void show_window_icon();  // reads window_icon, window_icon_argb and the library's X window
