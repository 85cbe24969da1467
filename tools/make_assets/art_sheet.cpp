// The art sheet: backdrop with side panel and board well, level marks and captions,
// pattern thumbnails, menu highlights, solved banner, tile faces, number glyphs and the
// instructions pictures. Regions and their places come from the game's own headers.
#include "art_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bitmap_fonts.h"
#include "draw_kit.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"
#include "screens/board_screen.h"
#include "screens/instructions.h"
#include "screens/side_panel.h"

// Palette of the panel, chosen around the greens and the gold the game code draws with.
static constexpr rgb UNUSED_RGB = {38, 40, 44};  // sheet pixels the game never reads
static constexpr rgb GROUND_TOP = {18, 60, 22}, GROUND_BOTTOM = {8, 38, 12};
static constexpr rgb CARD_TOP = {22, 70, 26}, CARD_BOTTOM = {12, 46, 16};
static constexpr rgb OUTLINE_RGB = {44, 111, 44};  // slot outlines; captions' frame
static constexpr rgb RECESS_RGB = {5, 26, 8};
static constexpr rgb WELL_RIM_RGB = {6, 40, 10};  // the shadow line around the well
// Captions in their plain look: light enough for 4.5 : 1 on every plate of the panel.
static constexpr rgb CAPTION_RGB = {188, 196, 182};
static constexpr rgb HOT_CAPTION_RGB = {255, 246, 206};
// The banner's bottom rows. The roll leaves the thumbnail's top row under the banner twice,
// so the thumbnails are framed in this colour and the banner seems to end two rows lower.
static constexpr rgb BANNER_EDGE_RGB = {6, 34, 8};

static const char *const MENU_TEXTS[3] = {"Nowa gra", "Instrukcja", "Koniec"};
static const char *const LEVEL_NAMES[3] = {"Łatwy", "Średni", "Trudny"};

// ---------------------------------------------------------------- backdrop

static void draw_ground(BITMAP *sheet)
{
  // A faint grain keeps the large green areas from looking flat; fixed seed, same every run.
  noise_gen g = {0x5eed1234u};
  for (int y = 0; y < BACKDROP_H; y++)
    for (int x = 0; x < BACKDROP_W; x++) {
      rgb c = mix(GROUND_TOP, GROUND_BOTTOM, double(y) / BACKDROP_H);
      put(sheet, x, y, shade(c, 1.0 + 0.05 * next_unit(g)));
    }
  rounded_plate(sheet, 8, 2, 139, 344, 8, CARD_TOP, CARD_BOTTOM, {52, 108, 54}, DARK_RIM);
  // The game's bright band above the backdrop casts a short shadow on it.
  for (int x = 0; x < BACKDROP_W; x++) {
    put(sheet, x, 0, shade(rgb_at(sheet, x, 0), 0.45));
    put(sheet, x, 1, shade(rgb_at(sheet, x, 1), 0.75));
  }
}

// Window y to sheet y.
static int sy(int window_y)
{
  return window_y - BACKDROP_Y;
}

static void draw_caption_slot(BITMAP *sheet)
{
  ink title = render_fitting(SERIF_BOLD, 18, "Układanka", 112, 13);
  draw_ink_shadowed(sheet, title, PANEL_CENTRE_X, 10.5, PROGRESS_GOLD_RGB, DARK_RIM);
  ink label = render_text(SANS_COND_BOLD, 10, "Poziom");
  draw_ink(sheet, label, CAPTION_X - 4 - label.w, (int)std::lround(sy(CAPTION_Y) + (CAPTION_H - label.h) / 2.0),
           CAPTION_RGB);
  int x = CAPTION_X, y = sy(CAPTION_Y);
  rect(sheet, x - 1, y - 1, x + CAPTION_W, y + CAPTION_H, colour_of(DARK_RIM));
  rect(sheet, x, y, x + CAPTION_W - 1, y + CAPTION_H - 1, colour_of(OUTLINE_RGB));
  rectfill(sheet, x + 1, y + 1, x + CAPTION_W - 2, y + CAPTION_H - 2, colour_of(RECESS_RGB));
  ink hint = render_text(SANS_BOLD, 10, "wybierz poziom:");
  draw_ink_centred(sheet, hint, PANEL_CENTRE_X, sy(MARK_Y) - 8.5, CAPTION_RGB);
}

// Level button L is the square where the game puts level L's mark; its plate fills it but
// for a one-pixel margin, so the hover frame that the game draws HOVER_INSET pixels inside
// lies on the plate as an inner ring and never stands off the plate's rounded corners.
static void draw_level_button(BITMAP *sheet, int level, bool selected)
{
  static_assert(HOVER_INSET > 1, "the hover frame lies on the button's plate");
  int x = MARK_X + MARK_STEP * (level - 1), y = sy(MARK_Y);
  int last = MARK_SIZE - 2;  // the plate's far edge inside the square
  double centre = MARK_SIZE / 2.0;
  if (selected) {
    rounded_plate(sheet, x + 1, y + 1, x + last, y + last, 6, PROGRESS_GOLD_RGB, {150, 126, 60}, {250, 232, 160},
                  {120, 98, 44});
    rounded_plate(sheet, x + 3, y + 3, x + last - 2, y + last - 2, 4, {252, 240, 190}, {214, 190, 110}, {255, 250, 220},
                  {150, 126, 60});
  } else {
    rounded_plate(sheet, x + 1, y + 1, x + last, y + last, 6, {44, 104, 48}, {22, 66, 26}, {120, 172, 112}, DARK_RIM);
  }
  ink digit = render_text(SANS_BOLD, 15, std::to_string(level));
  if (selected)
    draw_ink_centred(sheet, digit, x + centre, y + centre, INK_GREEN);
  else
    draw_ink_shadowed(sheet, digit, x + centre, y + centre, {232, 228, 204}, DARK_RIM);
}

static void draw_pattern_slot(BITMAP *sheet)
{
  int x = THUMB_X, y = sy(THUMB_Y), s = THUMB_SIZE;
  rectfill(sheet, x, y, x + s - 1, y + s - 1, colour_of(RECESS_RGB));
  rect(sheet, x, y, x + s - 1, y + s - 1, colour_of(OUTLINE_RGB));
}

// A sunken box, dark rim above and lit rim below, centred on the count's digits as the game
// draws them in font_large (their shadow hardly shows on the dark box).
static void draw_counter_slot(BITMAP *sheet)
{
  constexpr int W = 100, H = 26;
  int top = 0, bottom = 0;
  ink_rows_in_cell(LARGE_FONT_FACE, LARGE_FONT_PX, "0123456789", &top, &bottom);
  double cx = COUNT_X, cy = COUNT_Y + (top + bottom + 1) / 2.0;
  int x1 = std::max(COUNTER_X, (int)std::lround(cx - W / 2.0));
  int y1 = std::max(COUNTER_Y, (int)std::lround(cy - H / 2.0));
  int x2 = std::min(COUNTER_X + COUNTER_W - 1, x1 + W - 1);
  int y2 = std::min(COUNTER_Y + COUNTER_H - 1, y1 + H - 1);
  rounded_plate(sheet, x1, sy(y1), x2, sy(y2), 6, {3, 18, 5}, {10, 34, 12}, DARK_RIM, {64, 120, 64});
}

static void draw_menu_entry(BITMAP *bmp, int x, int y, int entry, bool hot)
{
  if (hot)
    rounded_plate(bmp, x + 2, y + 2, x + MENU_HI_W - 3, y + MENU_HI_H - 3, 7, {50, 110, 50}, {24, 70, 28},
                  {236, 214, 140}, {120, 98, 44});
  else
    rounded_plate(bmp, x + 2, y + 2, x + MENU_HI_W - 3, y + MENU_HI_H - 3, 7, {34, 82, 36}, {16, 50, 18}, {76, 132, 76},
                  DARK_RIM);
  ink k = render_text(SANS_BOLD, 12, MENU_TEXTS[entry]);
  rgb text = hot ? HOT_CAPTION_RGB : CAPTION_RGB;
  draw_ink_shadowed(bmp, k, x + MENU_HI_W / 2.0, y + MENU_HI_H / 2.0, text, DARK_RIM);
}

static void draw_board_frame(BITMAP *sheet)
{
  int x1 = WELL_X1 - FRAME_BAND, y1 = WELL_Y1 - FRAME_BAND;
  int x2 = WELL_X2 + FRAME_BAND, y2 = WELL_Y2 + FRAME_BAND;
  // Mitred gilt frame: top and left bands lit, bottom and right bands in shade.
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) {
      int d = std::min(std::min(x - x1, y - y1), std::min(x2 - x, y2 - y));
      if (d >= FRAME_BAND)
        continue;
      int near_side = std::min(x - x1, y - y1), far_side = std::min(x2 - x, y2 - y);
      bool lit = near_side < far_side;
      double t = double(d) / (FRAME_BAND - 1);
      rgb c = lit ? mix(FRAME_LIGHT, FRAME_MID, t) : mix(FRAME_MID, FRAME_DARK, 1 - t * 0.5);
      if (d == 0)
        c = DARK_RIM;
      if (d >= FRAME_BAND - 2)
        c = d == FRAME_BAND - 1 ? WELL_RIM_RGB : shade(FRAME_DARK, 0.55);
      put(sheet, x, y, c);
    }
  rectfill(sheet, WELL_X1, WELL_Y1, WELL_X2, WELL_Y2, colour_of(EMPTY_CELL_RGB));
}

static void draw_backdrop(BITMAP *sheet)
{
  draw_ground(sheet);
  draw_caption_slot(sheet);
  for (int level = 1; level <= LEVEL_COUNT; level++)
    draw_level_button(sheet, level, false);
  draw_pattern_slot(sheet);
  draw_counter_slot(sheet);
  for (int m = 0; m < 3; m++)
    draw_menu_entry(sheet, MENU_HI_X, sy(MENU_HI_Y + MENU_HI_STEP * m), m, false);
  draw_board_frame(sheet);
}

// ---------------------------------------------------------------- panel pictures

// Marks and hover images are the backdrop's own square redrawn in the new look; a mark
// keeps only what differs from the backdrop, so its corners and the edge columns it
// shares with its neighbours stay the mask colour.
static void draw_level_marks(BITMAP *sheet)
{
  BITMAP *work = create_bitmap(BACKDROP_W, BACKDROP_H);
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    blit(sheet, work, 0, 0, 0, 0, BACKDROP_W, BACKDROP_H);
    draw_level_button(work, level, true);
    int bx = MARK_X + MARK_STEP * (level - 1), by = sy(MARK_Y);
    int mx = MARK_SHEET_X + MARK_STEP * (level - 1);
    for (int j = 0; j < MARK_SIZE; j++)
      for (int i = 0; i < MARK_SIZE; i++) {
        int p = getpixel(work, bx + i, by + j);
        bool edge = i == 0 || i == MARK_SIZE - 1;
        bool changed = p != getpixel(sheet, bx + i, by + j);
        putpixel(sheet, mx + i, MARK_SHEET_Y + j, changed && !edge ? p : colour_of(MASK_RGB));
      }
  }
  destroy_bitmap(work);
}

static void draw_menu_highlights(BITMAP *sheet)
{
  for (int m = 0; m < 3; m++) {
    int wy = MENU_HI_Y + MENU_HI_STEP * m, hy = MENU_HI_SHEET_Y + MENU_HI_STEP * m;
    blit(sheet, sheet, MENU_HI_X, sy(wy), MENU_HI_SHEET_X, hy, MENU_HI_W, MENU_HI_H);
    draw_menu_entry(sheet, MENU_HI_SHEET_X, hy, m, true);
  }
}

// Captions share their top and bottom rows with their neighbours and their left column
// with the second thumbnail's right column: all of those are the outline colour.
static void draw_captions(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    int x = CAPTION_SHEET_X, y = CAPTION_SHEET_Y0 + CAPTION_STEP * level;
    fill_vgradient(sheet, x, y, x + CAPTION_W - 1, y + CAPTION_H - 1, {14, 44, 16}, RECESS_RGB);
    rect(sheet, x, y, x + CAPTION_W - 1, y + CAPTION_H - 1, colour_of(OUTLINE_RGB));
    ink k = render_fitting(SANS_BOLD, 12, LEVEL_NAMES[level - 1], CAPTION_W - 4, CAPTION_H - 3);
    draw_ink_centred(sheet, k, x + CAPTION_W / 2.0, y + CAPTION_H / 2.0, PROGRESS_GOLD_RGB);
  }
}

// The solved board in miniature, last tile included, inside the pattern window (thumbnail
// offsets 3..112). The offsets around it stay masked: the slot's outline and the place of
// the pulse frame show through.
static void draw_thumbnail(BITMAP *sheet, int level)
{
  static_assert(PATTERN_X - THUMB_X == PATTERN_Y - THUMB_Y, "the pattern window sits square in the thumbnail");
  const level_values &v = LEVEL_TABLE[level - 1];
  int x0 = THUMB_SHEET_X, y0 = THUMB_STEP * (level - 1);
  int in = PATTERN_X - THUMB_X, out = in + PATTERN_SIZE - 1;
  rectfill(sheet, x0, y0, x0 + THUMB_SIZE - 1, y0 + THUMB_SIZE - 1, colour_of(MASK_RGB));
  rectfill(sheet, x0 + in, y0 + in, x0 + out, y0 + out, colour_of(BANNER_EDGE_RGB));
  rectfill(sheet, x0 + in + 1, y0 + in + 1, x0 + out - 1, y0 + out - 1, colour_of(EMPTY_CELL_RGB));
  static const int MINI_TILE[3] = {32, 24, 19}, MINI_GAP[3] = {3, 2, 2};
  int tile = MINI_TILE[level - 1], gap = MINI_GAP[level - 1];
  int extent = v.grid_side * tile + (v.grid_side - 1) * gap;
  int margin = in + (PATTERN_SIZE - extent) / 2;
  int px = size_for_numbers(number_face(level), tile / 2 + 4, v.cell_count, tile - 8, tile - 9);
  for (int n = 1; n <= v.cell_count; n++) {
    int tx = x0 + margin + ((n - 1) % v.grid_side) * (tile + gap);
    int ty = y0 + margin + ((n - 1) / v.grid_side) * (tile + gap);
    draw_tile_face(sheet, tx, ty, tile);
    ink k = render_text(number_face(level), px, std::to_string(n));
    draw_ink_centred(sheet, k, tx + tile / 2.0, ty + tile / 2.0, INK_GREEN);
  }
}

// Five-pointed star, smoothed by 4 x 4 samples per pixel.
static void draw_star(BITMAP *bmp, double cx, double cy, double r_out, double r_in, rgb c)
{
  double px[10], py[10];
  for (int i = 0; i < 10; i++) {
    double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? r_in : r_out;
    px[i] = cx + r * std::cos(a), py[i] = cy + r * std::sin(a);
  }
  for (int y = (int)(cy - r_out) - 1; y <= (int)(cy + r_out) + 1; y++)
    for (int x = (int)(cx - r_out) - 1; x <= (int)(cx + r_out) + 1; x++) {
      int hits = 0;
      for (int s = 0; s < 16; s++) {
        double sx = x + (s % 4 + 0.5) / 4, syy = y + (s / 4 + 0.5) / 4;
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++)
          if ((py[i] > syy) != (py[j] > syy) && sx < (px[j] - px[i]) * (syy - py[i]) / (py[j] - py[i]) + px[i])
            in = !in;
        hits += in;
      }
      blend(bmp, x, y, c, hits / 16.0);
    }
}

static void draw_banner(BITMAP *sheet)
{
  int x = BANNER_SHEET_X, y = BANNER_SHEET_BOTTOM - BANNER_H, w = BANNER_W, h = BANNER_H;
  fill_vgradient(sheet, x, y, x + w - 1, y + h - 1, {20, 76, 24}, BANNER_EDGE_RGB);
  rounded_plate(sheet, x + 3, y + 3, x + w - 4, y + h - 4, 8, {24, 84, 28}, {8, 42, 10}, PROGRESS_GOLD_RGB,
                {150, 126, 60});
  draw_star(sheet, x + w / 2.0, y + 24, 14, 6, PROGRESS_GOLD_RGB);
  draw_star(sheet, x + w / 2.0 - 26, y + 28, 6, 2.5, shade(PROGRESS_GOLD_RGB, 0.8));
  draw_star(sheet, x + w / 2.0 + 26, y + 28, 6, 2.5, shade(PROGRESS_GOLD_RGB, 0.8));
  ink title = render_fitting(SERIF_BOLD, 22, "Ułożone!", w - 14, 26);
  draw_ink_shadowed(sheet, title, x + w / 2.0, y + 58, {250, 232, 160}, DARK_RIM);
  hline(sheet, x + 18, y + 76, x + w - 19, colour_of(shade(PROGRESS_GOLD_RGB, 0.7)));
  draw_star(sheet, x + w / 2.0, y + 76, 4, 1.8, PROGRESS_GOLD_RGB);
  ink brawo = render_text(SANS_BOLD, 11, "Brawo!");
  draw_ink_centred(sheet, brawo, x + w / 2.0, y + 91, PROGRESS_LABEL_RGB);
}

BITMAP *make_art_sheet()
{
  BITMAP *sheet = create_bitmap(ART_SHEET_MIN_W, ART_SHEET_MIN_H);
  clear_to_color(sheet, colour_of(UNUSED_RGB));
  draw_backdrop(sheet);
  for (int level = 1; level <= LEVEL_COUNT; level++)
    draw_thumbnail(sheet, level);
  draw_level_marks(sheet);  // after the thumbnails: column 596 is shared with them
  draw_captions(sheet);
  draw_menu_highlights(sheet);
  draw_banner(sheet);
  draw_faces_and_glyphs(sheet);
  draw_emblem(sheet);
  draw_heading(sheet);
  return sheet;
}
