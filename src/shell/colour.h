// A colour as its red, green and blue components, and the pixel value the display makes of it.
#pragma once
#include <allegro.h>

// Components 0 to 255. The game's colours are named in the header of the module that draws
// them; the data-file generator paints with the same names.
struct rgb_colour {
  int r, g, b;
};

// The packed value depends on the display's layout (red in the low byte without a display,
// in the high byte on X11), so it is made at run time, never written as a literal.
inline int colour_of(rgb_colour c)
{
  return makecol(c.r, c.g, c.b);
}
