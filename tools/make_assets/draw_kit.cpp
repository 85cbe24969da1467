// Drawing helpers of the asset generator.
#include "draw_kit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

// Paints shapes and text into bitmaps through one route: a coverage from 0 to 1 is worked out for
// a pixel, and blend() mixes the colour over what the bitmap already holds. The ground must
// therefore be painted before whatever lies on it. Text takes two steps, so that it can be
// measured before it is placed: render_text returns a cropped ink, and the draw_ink functions
// blend it in. FreeType and its opened faces are the only state kept here between calls; the noise
// state belongs to the caller.
const char *const SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *const SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char *const SANS_COND_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
const char *const SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

static int clamp255(double v)
{
  // Rounds first, then clamps, so shade() may brighten: 250 * 1.2 = 300 becomes 255.
  return std::max(0, std::min(255, (int)std::lround(v)));
}

rgb rgb_at(BITMAP *bmp, int x, int y)
{
  int p = getpixel(bmp, x, y);
  return {getr(p), getg(p), getb(p)};
}

rgb mix(rgb a, rgb b, double t)
{
  return {clamp255(a.r + (b.r - a.r) * t), clamp255(a.g + (b.g - a.g) * t), clamp255(a.b + (b.b - a.b) * t)};
}

rgb shade(rgb c, double f)
{
  return {clamp255(c.r * f), clamp255(c.g * f), clamp255(c.b * f)};
}

void put(BITMAP *bmp, int x, int y, rgb c)
{
  putpixel(bmp, x, y, colour_of(c));
}

void blend(BITMAP *bmp, int x, int y, rgb c, double alpha)
{
  // The bounds test must precede rgb_at, since getpixel has no colour to give outside the bitmap.
  if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h || alpha <= 0)
    return;
  if (alpha >= 1) {
    put(bmp, x, y, c);
    return;
  }
  put(bmp, x, y, mix(rgb_at(bmp, x, y), c, alpha));
}

void fill_vgradient(BITMAP *bmp, int x1, int y1, int x2, int y2, rgb top, rgb bottom)
{
  for (int y = y1; y <= y2; y++) {
    // A single row has no height to divide by and takes the top colour.
    double t = y2 > y1 ? double(y - y1) / (y2 - y1) : 0;
    hline(bmp, x1, y, x2, colour_of(mix(top, bottom, t)));
  }
}

// Share of pixel (x, y) inside a rounded rectangle, from 4 x 4 samples.
static double plate_coverage(int x, int y, int x1, int y1, int x2, int y2, double r)
{
  int inside = 0;
  for (int sy = 0; sy < 4; sy++)
    for (int sx = 0; sx < 4; sx++) {
      double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      // The nearest point of the rectangle spanned by the corner centres; a sample within r of it
      // is inside. With x1 = 0, x2 = 9 and r = 3 the centres lie at 3 and 7, as pixel 9 ends at
      // 10. Twice r must not exceed either side, or clamp gets crossed limits.
      double cx = std::clamp(px, x1 + r, x2 + 1 - r), cy = std::clamp(py, y1 + r, y2 + 1 - r);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r)
        inside++;
    }
  return inside / 16.0;
}

void rounded_plate(BITMAP *bmp, int x1, int y1, int x2, int y2, double r, rgb top, rgb bottom, rgb rim_light,
                   rgb rim_dark)
{
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) {
      double outer = plate_coverage(x, y, x1, y1, x2, y2, r);
      if (outer <= 0)
        continue;
      // One pixel smaller with a radius one less, so both outlines share their corner centres and
      // the rim keeps its width round the bend.
      double inner = plate_coverage(x, y, x1 + 1, y1 + 1, x2 - 1, y2 - 1, std::max(0.0, r - 1));
      double t = double(y - y1) / std::max(1, y2 - y1);
      rgb rim = mix(rim_light, rim_dark, t);
      rgb c = mix(rim, mix(top, bottom, t), inner);
      blend(bmp, x, y, c, outer);
    }
}

// Faces stay open for the whole run; a map keeps one per file.
static FT_Face face_for(const char *file)
{
  static FT_Library lib = nullptr;
  static std::map<std::string, FT_Face> faces;
  if (!lib && FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "make_assets: FreeType did not start\n");
    std::exit(1);
  }
  auto it = faces.find(file);
  if (it != faces.end())
    return it->second;
  FT_Face face;
  if (FT_New_Face(lib, file, 0, &face)) {
    std::fprintf(stderr, "make_assets: cannot open font %s\n", file);
    std::exit(1);
  }
  faces[file] = face;
  return face;
}

static std::vector<unsigned> decode_utf8(const std::string &s)
{
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte tells how many bytes follow, and the mask keeps its payload: C5 82 gives 5,
    // then 5 << 6 | 2 = 0x142.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = extra ? c & (0x3F >> extra) : c;
    for (int k = 1; k <= extra && i + k < s.size(); k++)
      cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

ink render_text(const char *face_file, int px, const std::string &utf8, bool mono)
{
  FT_Face face = face_for(face_file);
  // The face is shared between calls and keeps its last size, so the size is set each time.
  FT_Set_Pixel_Sizes(face, 0, px);
  // Draw onto a generous canvas around the pen, then crop to the ink.
  std::vector<unsigned> cps = decode_utf8(utf8);
  int cw = px * (int)(cps.size() + 2) + 8, ch = px * 3, base = px * 2, pen = px;
  std::vector<float> canvas(cw * ch, 0.f);
  FT_Int32 flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
  for (unsigned cp : cps) {
    if (FT_Load_Char(face, cp, flags))
      continue;
    FT_GlyphSlot g = face->glyph;
    if (mono && g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
      FT_Render_Glyph(g, FT_RENDER_MODE_MONO);
    for (unsigned r = 0; r < g->bitmap.rows; r++)
      for (unsigned c = 0; c < g->bitmap.width; c++) {
        const unsigned char *row = g->bitmap.buffer + r * g->bitmap.pitch;
        // Mono rows pack eight pixels to a byte, highest bit first: column 10 is bit 5 of byte 1.
        float v = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1) : row[c] / 255.f;
        int x = pen + g->bitmap_left + (int)c, y = base - g->bitmap_top + (int)r;
        if (x >= 0 && y >= 0 && x < cw && y < ch)
          canvas[y * cw + x] = std::max(canvas[y * cw + x], v);
      }
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest, so 600 moves the pen 9.
    pen += (int)((g->advance.x + 32) >> 6);
  }
  int x1 = cw, y1 = ch, x2 = -1, y2 = -1;
  for (int y = 0; y < ch; y++)
    for (int x = 0; x < cw; x++)
      if (canvas[y * cw + x] > 0) {
        x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
      }
  ink k;
  // Blank text leaves x2 at -1 and returns an ink of 0 by 0, which draws nothing.
  if (x2 < 0)
    return k;
  k.w = x2 - x1 + 1, k.h = y2 - y1 + 1;
  k.a.resize(k.w * k.h);
  for (int y = 0; y < k.h; y++)
    for (int x = 0; x < k.w; x++)
      k.a[y * k.w + x] = canvas[(y + y1) * cw + x + x1];
  return k;
}

ink render_fitting(const char *face_file, int max_px, const std::string &utf8, int max_w, int max_h)
{
  for (int px = max_px; px > 6; px--) {
    ink k = render_text(face_file, px, utf8);
    if (k.w <= max_w && k.h <= max_h)
      return k;
  }
  // Size 6 is returned unmeasured, so this ink may exceed the box.
  return render_text(face_file, 6, utf8);
}

void draw_ink(BITMAP *bmp, const ink &k, int x, int y, rgb c)
{
  for (int j = 0; j < k.h; j++)
    for (int i = 0; i < k.w; i++)
      blend(bmp, x + i, y + j, c, k.at(i, j));
}

void draw_ink_centred(BITMAP *bmp, const ink &k, double cx, double cy, rgb c, int *x, int *y)
{
  int left = (int)std::lround(cx - k.w / 2.0), top = (int)std::lround(cy - k.h / 2.0);
  draw_ink(bmp, k, left, top, c);
  if (x)
    *x = left;
  if (y)
    *y = top;
}

void draw_ink_shadowed(BITMAP *bmp, const ink &k, double cx, double cy, rgb c, rgb shadow)
{
  int left = (int)std::lround(cx - k.w / 2.0), top = (int)std::lround(cy - k.h / 2.0);
  // The shadow goes down first, so the ink covers it where they overlap.
  for (int j = 0; j < k.h; j++)
    for (int i = 0; i < k.w; i++)
      blend(bmp, left + i + 1, top + j + 1, shadow, 0.7 * k.at(i, j));
  draw_ink(bmp, k, left, top, c);
}

void mask_ground(BITMAP *bmp, int x, int y, int w, int h, rgb ground)
{
  int g = colour_of(ground), m = colour_of(MASK_RGB);
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++)
      if (getpixel(bmp, i, j) == g)
        putpixel(bmp, i, j, m);
}

unsigned next_random(noise_gen &g)
{
  // xorshift32: tiny, fast and the same on every machine.
  unsigned x = g.state;
  // A zero state would stay zero for ever, so the seed must not be zero.
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  g.state = x;
  return x;
}

double next_unit(noise_gen &g)
{
  // Dividing by 2^31 maps 0 to -1 and 3221225472 to 0.5.
  return next_random(g) / 2147483648.0 - 1.0;
}
