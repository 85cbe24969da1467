// Drawing helpers of the asset generator: colours, blending, gradients, rounded plates,
// anti-aliased and one-colour text rasterised from the DejaVu faces with FreeType.
#pragma once
#include <allegro.h>
#include <string>
#include <vector>

#include "shell/colour.h"

// The game's colour type; the colours the game draws with come from its own headers, so the
// art is painted in exactly those.
using rgb = rgb_colour;

constexpr rgb MASK_RGB = {255, 0, 255};  // the library's mask colour in 24-bit bitmaps

// DejaVu faces, as Debian's fonts-dejavu-core installs them.
extern const char *const SANS;
extern const char *const SANS_BOLD;
extern const char *const SANS_COND_BOLD;
extern const char *const SERIF_BOLD;

rgb rgb_at(BITMAP *bmp, int x, int y);  // getpixel split into components
rgb mix(rgb a, rgb b, double t);        // a at t = 0, b at t = 1
rgb shade(rgb c, double f);             // components scaled by f, clamped
void put(BITMAP *bmp, int x, int y, rgb c);
void blend(BITMAP *bmp, int x, int y, rgb c, double alpha);

// Vertical gradient over a rectangle given by two corners, both included.
void fill_vgradient(BITMAP *bmp, int x1, int y1, int x2, int y2, rgb top, rgb bottom);

// Plate with rounded corners (radius r, edges smoothed), vertical gradient inside,
// a one-pixel rim lit at the top and shaded at the bottom.
void rounded_plate(BITMAP *bmp, int x1, int y1, int x2, int y2, double r, rgb top, rgb bottom, rgb rim_light,
                   rgb rim_dark);

// Coverage of a rasterised text, cropped to its ink.
struct ink {
  int w = 0, h = 0;
  std::vector<float> a;  // 0..1, row by row
  float at(int x, int y) const
  {
    return a[y * w + x];
  }
};

// Renders UTF-8 text at a pixel size; mono gives one-colour pixels (0 or 1).
ink render_text(const char *face_file, int px, const std::string &utf8, bool mono = false);
// The largest size up to max_px whose ink fits max_w by max_h.
ink render_fitting(const char *face_file, int max_px, const std::string &utf8, int max_w, int max_h);
// Blends ink of one colour with its top-left corner at (x, y).
void draw_ink(BITMAP *bmp, const ink &k, int x, int y, rgb c);
// Places the ink's centre at (cx, cy), whole pixels; returns its top-left in *x, *y.
void draw_ink_centred(BITMAP *bmp, const ink &k, double cx, double cy, rgb c, int *x = nullptr, int *y = nullptr);
// Ink with a soft one-pixel drop shadow below and to the right.
void draw_ink_shadowed(BITMAP *bmp, const ink &k, double cx, double cy, rgb c, rgb shadow);

// Turns every pixel of the rectangle that still equals ground into the mask colour,
// so a masked copy leaves only what was drawn over the ground.
void mask_ground(BITMAP *bmp, int x, int y, int w, int h, rgb ground);

// Small fixed-seed generator, so every run writes the same files.
struct noise_gen {
  unsigned state;
};
unsigned next_random(noise_gen &g);
double next_unit(noise_gen &g);  // uniform in [-1, 1)
