// The two pictures of the instructions panel on the art sheet: the emblem and the heading.
#include <string>

#include "art_sheet.h"
#include "bitmap_fonts.h"
#include "draw_kit.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"
#include "screens/instructions.h"
#include "screens/side_panel.h"

// Both are copied masked onto the panel's ground, so they are drawn on that ground and
// every pixel still showing it becomes the mask colour.
void draw_emblem(BITMAP *sheet)
{
  int x = EMBLEM_SHEET_X, y = EMBLEM_SHEET_Y;
  rectfill(sheet, x, y, x + EMBLEM_W - 1, y + EMBLEM_H - 1, colour_of(INFO_GROUND_RGB));
  // A solved board in a gold frame, its last cell empty. The frame ends two columns short of
  // where the panel's rule begins, so the rule never crosses it.
  constexpr int tile = 14, gap = 1, board = 3 * tile + 2 * gap, inset = 2;
  static_assert(EMBLEM_X + inset + board + 1 < INFO_RULE_LEFT - 2, "the emblem reaches the rule");
  const int left = x + inset, top = y + 3;
  rectfill(sheet, left - 2, top - 2, left + board + 1, top + board + 1, colour_of(FRAME_MID));
  rectfill(sheet, left - 1, top - 1, left + board, top + board, colour_of(EMPTY_CELL_RGB));
  for (int n = 1; n <= 8; n++) {
    int tx = left + ((n - 1) % 3) * (tile + gap), ty = top + ((n - 1) / 3) * (tile + gap);
    draw_tile_face(sheet, tx, ty, tile);
    ink k = render_text(SANS_BOLD, 9, std::to_string(n));
    draw_ink_centred(sheet, k, tx + tile / 2.0, ty + tile / 2.0, INK_GREEN);
  }
  mask_ground(sheet, x, y, EMBLEM_W, EMBLEM_H, INFO_GROUND_RGB);
}

void draw_heading(BITMAP *sheet)
{
  int x = HEADING_SHEET_X, y = HEADING_SHEET_Y;
  rectfill(sheet, x, y, x + HEADING_W - 1, y + HEADING_H - 1, colour_of(INFO_GROUND_RGB));
  // The bottom row lies under the panel's rule, so the word stays above it.
  ink k = render_fitting(SERIF_BOLD, 24, "Instrukcja", HEADING_W - 6, HEADING_H - 4);
  draw_ink_shadowed(sheet, k, x + HEADING_W / 2.0, y + (HEADING_H - 2) / 2.0, PROGRESS_GOLD_RGB, {6, 16, 6});
  mask_ground(sheet, x, y, HEADING_W, HEADING_H, INFO_GROUND_RGB);
}
