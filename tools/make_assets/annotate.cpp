// Developer maps of the data files: the art sheet and the insertion strip enlarged twice with
// every region outlined and named, and mocks of the game screen composed from the files the
// way the game composes them (playing with a hovered menu entry, solved, instructions open).
#include "annotate.h"

#include <allegro.h>
#include <loadpng.h>

#include <string>
#include <vector>

#include "art_sheet.h"
#include "draw_kit.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "screens/instructions.h"
#include "screens/side_panel.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {

// Loads the finished data files, draws labelled maps and mock screens from them, and saves the
// results as PNGs enlarged by this factor. The region lists are computed from the constants the
// game's headers supply, so an outline that misses its picture on a map shows that art and headers
// disagree. compose_screen lays down what the mocks have in common; playing_mock and solved_mock
// add their overlays, and instructions_mock covers part of a finished playing mock. Later drawing
// covers earlier drawing, so the order of the calls within each mock matters.
constexpr int ZOOM = 2;

// Position and size in pixels of the source picture, before enlarging; map_of applies ZOOM.
struct region {
  std::string name;
  int x, y, w, h;
};

std::vector<region> sheet_regions()
{
  // Sizes, not far corners: the well's corners are inclusive, hence the + 1, and the banner is
  // placed by its bottom edge, hence the subtraction of its height.
  std::vector<region> r = {
      {"backdrop 480x350", 0, 0, BACKDROP_W, BACKDROP_H},
      {"panel top", 0, 0, PANEL_TOP_W, PANEL_TOP_H},
      {"counter ground", COUNTER_X, COUNTER_SHEET_Y, COUNTER_W, COUNTER_H},
      {"menu ground", 0, MENU_SHEET_Y, MENU_W, MENU_H},
      {"well (empty colour)", WELL_X1, WELL_Y1, WELL_X2 - WELL_X1 + 1, WELL_Y2 - WELL_Y1 + 1},
      {"banner", BANNER_SHEET_X, BANNER_SHEET_BOTTOM - BANNER_H, BANNER_W, BANNER_H},
      {"emblem", EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_W, EMBLEM_H},
      {"heading", HEADING_SHEET_X, HEADING_SHEET_Y, HEADING_W, HEADING_H},
  };
  const char *menu[3] = {"hover: new game", "hover: instructions", "hover: quit"};
  for (int m = 0; m < 3; m++)
    r.push_back({menu[m], MENU_HI_SHEET_X, MENU_HI_SHEET_Y + MENU_HI_STEP * m, MENU_HI_W, MENU_HI_H});
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    const level_values &v = LEVEL_TABLE[l - 1];
    std::string n = std::to_string(l);
    r.push_back({"mark " + n, MARK_SHEET_X + MARK_STEP * (l - 1), MARK_SHEET_Y, MARK_SIZE, MARK_SIZE});
    // Multiplied by l, not l - 1 as in the neighbouring lines: CAPTION_SHEET_Y0 lies one step
    // above the first caption.
    r.push_back({"caption " + n, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * l, CAPTION_W, CAPTION_H});
    r.push_back({"thumbnail " + n, THUMB_SHEET_X, THUMB_STEP * (l - 1), THUMB_SIZE, THUMB_SIZE});
    r.push_back({"face " + n, v.face_x, v.face_y, v.tile_size, v.tile_size});
    // The glyph of tile t starts at t * glyph_w, so the row begins one glyph width in. With 9
    // cells the outline spans glyphs 1 to 8, because the last tile is not drawn from this row.
    r.push_back({"glyphs " + n + " (1.." + std::to_string(v.cell_count - 1) + ")", v.glyph_w, v.glyph_y,
                 v.glyph_w * (v.cell_count - 1), v.glyph_h});
  }
  return r;
}

// Columns are the frames of the growing last tile and rows are the levels. The step is the same
// for all levels, while the outlined square follows the level's own tile size.
std::vector<region> strip_regions()
{
  std::vector<region> r;
  for (int l = 1; l <= LEVEL_COUNT; l++)
    for (int k = 0; k < INSERT_FRAMES; k++)
      r.push_back({"L" + std::to_string(l) + " k" + std::to_string(k), INSERT_STEP * k, INSERT_STEP * (l - 1),
                   LEVEL_TABLE[l - 1].tile_size, LEVEL_TABLE[l - 1].tile_size});
  return r;
}

// Outlines every region on a picture enlarged by ZOOM and names it in a small tag.
BITMAP *map_of(BITMAP *src, const std::vector<region> &regions)
{
  BITMAP *map = create_bitmap(src->w * ZOOM, src->h * ZOOM);
  stretch_blit(src, map, 0, 0, src->w, src->h, 0, 0, map->w, map->h);
  const rgb palette[] = {{255, 255, 0}, {0, 255, 255}, {255, 128, 0}, {128, 255, 128}, {255, 255, 255}};
  for (size_t i = 0; i < regions.size(); i++) {
    const region &g = regions[i];
    rgb c = palette[i % 5];
    // rect includes both corners, so the far one is scaled first and then reduced by 1: x = 10
    // with w = 5 gives columns 20 to 29, the full width of the enlarged region.
    rect(map, g.x * ZOOM, g.y * ZOOM, (g.x + g.w) * ZOOM - 1, (g.y + g.h) * ZOOM - 1, colour_of(c));
    ink k = render_text(SANS_BOLD, 11, g.name);
    // Small regions get their tag beside them, so the tag hides nothing of theirs.
    bool beside = g.h < 20;
    int tx = beside ? (g.x + g.w) * ZOOM + 2 : g.x * ZOOM + 2, ty = g.y * ZOOM + 2;
    // The black box goes down before the text and leaves a two-pixel margin around it, which keeps
    // the name readable on any art.
    rectfill(map, tx, ty, tx + k.w + 3, ty + k.h + 3, makecol(0, 0, 0));
    draw_ink(map, k, tx + 2, ty + 2, c);
  }
  return map;
}

// The screen as the game builds it: strip colour, backdrop 13 rows down, progress label and
// frame, level mark and caption, thumbnail, tiles in the given order (0 = empty), count.
void compose_screen(BITMAP *screen_bmp, BITMAP *sheet, FONT *large, int level, const int *board, int moves,
                    int in_place)
{
  // Levels count from 1 but the table from 0. The same shift appears in the mark and thumbnail
  // offsets below.
  const level_values &v = LEVEL_TABLE[level - 1];
  clear_to_color(screen_bmp, colour_of(STRIP_RGB));
  blit(sheet, screen_bmp, 0, 0, 0, BACKDROP_Y, BACKDROP_W, BACKDROP_H);
  textout_ex(screen_bmp, font, PROGRESS_LABEL, PROGRESS_LABEL_X, PROGRESS_LABEL_Y, colour_of(PROGRESS_LABEL_RGB), -1);
  rect(screen_bmp, PROGRESS_FRAME_LEFT, PROGRESS_FRAME_TOP, PROGRESS_FRAME_RIGHT, PROGRESS_FRAME_BOTTOM,
       colour_of(PROGRESS_FRAME_RGB));
  rectfill(screen_bmp, TRACK_LEFT, TRACK_TOP, TRACK_RIGHT, TRACK_BOTTOM, colour_of(TRACK_RGB));
  // Painted over the full track, so whatever lies right of the fill edge keeps the track colour.
  rectfill(screen_bmp, TRACK_LEFT, TRACK_TOP, progress_fill_right(v.cell_count, in_place), TRACK_BOTTOM,
           colour_of(PROGRESS_GOLD_RGB));
  masked_blit(sheet, screen_bmp, MARK_SHEET_X + MARK_STEP * (level - 1), MARK_SHEET_Y, MARK_X + MARK_STEP * (level - 1),
              MARK_Y, MARK_SIZE, MARK_SIZE);
  masked_blit(sheet, screen_bmp, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * level, CAPTION_X, CAPTION_Y,
              CAPTION_W, CAPTION_H);
  masked_blit(sheet, screen_bmp, THUMB_SHEET_X, THUMB_STEP * (level - 1), THUMB_X, THUMB_Y, THUMB_SIZE, THUMB_SIZE);
  for (int k = 1; k <= v.cell_count; k++) {
    int t = board[k - 1];
    // An empty cell needs no drawing, since the backdrop already shows the well's empty colour
    // there.
    if (!t)
      continue;
    // k counts from 1, row by row: on a grid of side 4, k = 6 gives 5 % 4 = 1 and 5 / 4 = 1, the
    // second column of the second row.
    int x = v.board_left + ((k - 1) % v.grid_side) * (v.tile_size + v.tile_gap);
    int y = v.board_top + ((k - 1) / v.grid_side) * (v.tile_size + v.tile_gap);
    blit(sheet, screen_bmp, v.face_x, v.face_y, x, y, v.tile_size, v.tile_size);
    // Masked, so the face just copied shows around the digits. The offset t * glyph_w must agree
    // with the glyph row outlined in sheet_regions.
    masked_blit(sheet, screen_bmp, t * v.glyph_w, v.glyph_y, x + v.glyph_dx, y + v.glyph_dy, v.glyph_w, v.glyph_h);
  }
  // The shadow goes first, one pixel right and down, so that the count itself lies on top.
  // Background -1 leaves the art behind the text visible.
  textprintf_centre_ex(screen_bmp, large, COUNT_X + 1, COUNT_Y + 1, colour_of(COUNT_SHADOW_RGB), -1, COUNT_FORMAT,
                       moves);
  textprintf_centre_ex(screen_bmp, large, COUNT_X, COUNT_Y, colour_of(COUNT_RGB), -1, COUNT_FORMAT, moves);
}

BITMAP *playing_mock(BITMAP *sheet, FONT *large)
{
  BITMAP *s = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  const int board[16] = {1, 2, 3, 4, 5, 7, 14, 8, 9, 6, 11, 12, 13, 10, 15, 0};
  compose_screen(s, sheet, large, 2, board, 37, 9);
  // Pointer over "Instrukcja" and, earlier, over level button 3.
  int entry = MENU_HI_STEP * (ITEM_INSTRUCTIONS - ITEM_NEW_GAME);
  // One offset serves both source and target, because the highlights are spaced on the sheet
  // exactly as the entries are on the screen.
  blit(sheet, s, MENU_HI_SHEET_X, MENU_HI_SHEET_Y + entry, MENU_HI_X, MENU_HI_Y + entry, MENU_HI_W, MENU_HI_H);
  int left = HOVER_LEFT + MARK_STEP * (ITEM_LEVEL_3 - ITEM_LEVEL_1);
  rect(s, left, HOVER_TOP, left + HOVER_SIZE - 1, HOVER_TOP + HOVER_SIZE - 1, colour_of(HOVER_FRAME_RGB));
  return s;
}

BITMAP *solved_mock(BITMAP *sheet, BITMAP *strip, FONT *large)
{
  BITMAP *s = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  const int board[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
  const int level = 1;
  const level_values &v = LEVEL_TABLE[level - 1];
  compose_screen(s, sheet, large, level, board, 112, v.cell_count - 1);
  // The last tile's frames one pixel left of and above the last cell's corner.
  int last = (v.grid_side - 1) * (v.tile_size + v.tile_gap) - 1;
  // Frames are laid over one another in order and masked, so each adds to what the earlier ones
  // left. Drawing just the final frame could lose pixels that only earlier frames set.
  for (int k = 0; k < INSERT_FRAMES; k++)
    masked_blit(strip, s, INSERT_STEP * k, INSERT_STEP * (level - 1), v.board_left + last, v.board_top + last,
                v.tile_size, v.tile_size);
  // The banner as the roll leaves it, whatever its count of steps: the window's content one
  // row down, then down as far as the banner reaches, and the whole banner over it.
  blit(s, s, PATTERN_X, PATTERN_Y, PATTERN_X, PATTERN_Y + 1, PATTERN_SIZE, PATTERN_SIZE);
  // The first copy left the window's top row in place and repeated it one row down, so this copy
  // starts with that row twice. Its height makes it end on the same row as the first copy, one
  // below the window: PATTERN_Y + BANNER_H plus PATTERN_SIZE + 1 - BANNER_H rows.
  blit(s, s, PATTERN_X, PATTERN_Y, PATTERN_X, PATTERN_Y + BANNER_H, PATTERN_SIZE, PATTERN_SIZE + 1 - BANNER_H);
  blit(sheet, s, BANNER_SHEET_X, BANNER_SHEET_BOTTOM - BANNER_H, PATTERN_X, PATTERN_Y, BANNER_W, BANNER_H);
  // The pulse frame at one moment of its cycle.
  constexpr int PULSE_GREEN = 180;
  static_assert(PULSE_LOW <= PULSE_GREEN && PULSE_GREEN <= PULSE_HIGH, "a green the pulse shows");
  rect(s, PULSE_LEFT, PULSE_TOP, PULSE_RIGHT, PULSE_BOTTOM, makecol(0, PULSE_GREEN, 0));
  return s;
}

BITMAP *instructions_mock(BITMAP *sheet, FONT *large, FONT *small)
{
  BITMAP *s = playing_mock(sheet, large);
  // The panel is composed on a bitmap of its own, so its coordinates count from the panel's top
  // rather than the screen's.
  BITMAP *p = create_bitmap(SCREEN_W_PX, INFO_HEIGHT);
  FONT *const faces[] = {large, small, font};  // in the order of info_font
  clear_to_color(p, colour_of(INFO_GROUND_RGB));
  masked_blit(sheet, p, EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_X, EMBLEM_Y, EMBLEM_W, EMBLEM_H);
  masked_blit(sheet, p, HEADING_SHEET_X, HEADING_SHEET_Y, HEADING_X, HEADING_Y, HEADING_W, HEADING_H);
  // Drawn after the heading, whose bottom row lies under this rule.
  line(p, INFO_RULE_LEFT, INFO_RULE_Y, INFO_RULE_RIGHT, INFO_RULE_Y, colour_of(INFO_RULE_RGB));
  // The text is passed through "%s" so that a percent sign in it would not be read as a format.
  for (const info_line &l : INFO_LINES)
    textprintf_centre_ex(p, faces[l.face], INFO_CENTRE_X, l.y, colour_of(l.colour), -1, "%s", l.text);
  blit(p, s, 0, 0, 0, INFO_TOP, SCREEN_W_PX, INFO_HEIGHT);
  destroy_bitmap(p);
  return s;
}

// Takes ownership of bmp and destroys it whether or not the save succeeds, so the caller must not
// use it afterwards. save_png reports success as 0.
bool save_zoomed(const std::string &path, BITMAP *bmp)
{
  BITMAP *big = create_bitmap(bmp->w * ZOOM, bmp->h * ZOOM);
  stretch_blit(bmp, big, 0, 0, bmp->w, bmp->h, 0, 0, big->w, big->h);
  bool ok = save_png(path.c_str(), big, nullptr) == 0;
  destroy_bitmap(big);
  destroy_bitmap(bmp);
  return ok;
}

}  // namespace

bool write_annotations(const char *asset_dir, const char *out_dir)
{
  std::string in = asset_dir, out = out_dir;
  BITMAP *sheet = load_png((in + "/" + data_file_name(&art_sheet)).c_str(), nullptr);
  BITMAP *strip = load_png((in + "/" + data_file_name(&insert_strip)).c_str(), nullptr);
  FONT *large = load_font((in + "/" + data_file_name(&font_large)).c_str(), nullptr, nullptr);
  FONT *small = load_font((in + "/" + data_file_name(&font_small)).c_str(), nullptr, nullptr);
  // Checked before anything is written: a file that fails to load means no output at all.
  if (!sheet || !strip || !large || !small)
    return false;
  bool ok = save_png((out + "/art_sheet_map.png").c_str(), map_of(sheet, sheet_regions()), nullptr) == 0;
  // The save stands left of && ok, so this map is still written when the previous one failed, and
  // the earlier failure is kept in the result.
  ok = save_png((out + "/insert_strip_map.png").c_str(), map_of(strip, strip_regions()), nullptr) == 0 && ok;
  // Three screens and two gaps of 4 pixels: the third starts at 2 * (SCREEN_W_PX + 4) and ends
  // exactly at the right edge. The white shows only in the gaps.
  BITMAP *mocks = create_bitmap(SCREEN_W_PX * 3 + 8, SCREEN_H_PX);
  clear_to_color(mocks, makecol(255, 255, 255));
  BITMAP *shots[3] = {playing_mock(sheet, large), solved_mock(sheet, strip, large),
                      instructions_mock(sheet, large, small)};
  for (int i = 0; i < 3; i++) {
    blit(shots[i], mocks, 0, 0, i * (SCREEN_W_PX + 4), 0, SCREEN_W_PX, SCREEN_H_PX);
    destroy_bitmap(shots[i]);
  }
  // Called before ok is tested, because it must also free mocks after an earlier failure.
  ok = save_zoomed(out + "/screen_mock.png", mocks) && ok;
  return ok;
}
