// Developer maps of the data files: the art sheet and the insertion strip enlarged twice with
// every region outlined and named, and mocks of the game screen composed from the files the
// way the game composes them (playing with a hovered menu entry, solved, instructions open).
#include "annotate.h"

#include <allegro.h>
#include <loadpng.h>

#include <string>
#include <vector>

#include "draw_kit.h"
#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "screens/instructions.h"
#include "shell/data_files.h"

namespace {

constexpr int ZOOM = 2;

struct region {
  std::string name;
  int x, y, w, h;
};

std::vector<region> sheet_regions() {
  std::vector<region> r = {
      {"backdrop 480x350", 0, 0, BACKDROP_W, BACKDROP_H},
      {"panel top", 0, 0, PANEL_TOP_W, PANEL_TOP_H},
      {"counter ground", COUNTER_X, COUNTER_SHEET_Y, COUNTER_W, COUNTER_H},
      {"menu ground", 0, MENU_SHEET_Y, MENU_W, MENU_H},
      {"well (empty colour)", 150, 15, 315, 316},
      {"banner", BANNER_SHEET_X, BANNER_SHEET_BOTTOM - BANNER_H, BANNER_W, BANNER_H},
      {"emblem", EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_W, EMBLEM_H},
      {"heading", HEADING_SHEET_X, HEADING_SHEET_Y, HEADING_W, HEADING_H},
  };
  const char *menu[3] = {"hover: new game", "hover: instructions", "hover: quit"};
  for (int m = 0; m < 3; m++)
    r.push_back({menu[m], MENU_HI_SHEET_X, MENU_HI_STEP * (m + 1) - 1, MENU_HI_W, MENU_HI_H});
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    const level_values &v = LEVEL_TABLE[l - 1];
    std::string n = std::to_string(l);
    r.push_back({"mark " + n, MARK_SHEET_X + MARK_STEP * (l - 1), 0, MARK_SIZE, MARK_SIZE});
    r.push_back({"caption " + n, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * l, CAPTION_W, CAPTION_H});
    r.push_back({"thumbnail " + n, THUMB_SHEET_X, THUMB_STEP * (l - 1), THUMB_SIZE, THUMB_SIZE});
    r.push_back({"face " + n, v.face_x, v.face_y, v.tile_size, v.tile_size});
    r.push_back({"glyphs " + n + " (1.." + std::to_string(v.cell_count - 1) + ")", v.glyph_w, v.glyph_y,
                 v.glyph_w * (v.cell_count - 1), v.glyph_h});
  }
  return r;
}

std::vector<region> strip_regions() {
  std::vector<region> r;
  for (int l = 1; l <= LEVEL_COUNT; l++)
    for (int k = 0; k < INSERT_FRAMES; k++)
      r.push_back({"L" + std::to_string(l) + " k" + std::to_string(k), INSERT_STEP * k, INSERT_STEP * (l - 1),
                   LEVEL_TABLE[l - 1].tile_size, LEVEL_TABLE[l - 1].tile_size});
  return r;
}

// Outlines every region on a picture enlarged by ZOOM and names it in a small tag.
BITMAP *map_of(BITMAP *src, const std::vector<region> &regions) {
  BITMAP *map = create_bitmap(src->w * ZOOM, src->h * ZOOM);
  stretch_blit(src, map, 0, 0, src->w, src->h, 0, 0, map->w, map->h);
  const rgb palette[] = {{255, 255, 0}, {0, 255, 255}, {255, 128, 0}, {128, 255, 128}, {255, 255, 255}};
  for (size_t i = 0; i < regions.size(); i++) {
    const region &g = regions[i];
    rgb c = palette[i % 5];
    rect(map, g.x * ZOOM, g.y * ZOOM, (g.x + g.w) * ZOOM - 1, (g.y + g.h) * ZOOM - 1, colour_of(c));
    ink k = render_text(SANS_BOLD, 11, g.name);
    // Small regions get their tag beside them, so the tag hides nothing of theirs.
    bool beside = g.h < 20;
    int tx = beside ? (g.x + g.w) * ZOOM + 2 : g.x * ZOOM + 2, ty = g.y * ZOOM + 2;
    rectfill(map, tx, ty, tx + k.w + 3, ty + k.h + 3, makecol(0, 0, 0));
    draw_ink(map, k, tx + 2, ty + 2, c);
  }
  return map;
}

// The screen as the game builds it: strip colour, backdrop 13 rows down, progress label and
// frame, level mark and caption, thumbnail, tiles in the given order (0 = empty), count.
void compose_screen(BITMAP *screen_bmp, BITMAP *sheet, FONT *large, int level, const int *board, int moves,
                    int in_place) {
  const level_values &v = LEVEL_TABLE[level - 1];
  clear_to_color(screen_bmp, makecol(0, 88, 0));
  blit(sheet, screen_bmp, 0, 0, 0, BACKDROP_Y, BACKDROP_W, BACKDROP_H);
  textout_ex(screen_bmp, font, "Wskaźnik postępu gry:", 25, 3, makecol(150, 160, 150), -1);
  rect(screen_bmp, 199, 5, 451, 9, makecol(0, 0, 0));
  rectfill(screen_bmp, 200, 6, 450, 8, makecol(0, 33, 0));
  rectfill(screen_bmp, 200, 6, 200 + 250 / (v.cell_count - 1) * in_place, 8, makecol(199, 177, 99));
  masked_blit(sheet, screen_bmp, MARK_SHEET_X + MARK_STEP * (level - 1), 0, MARK_X + MARK_STEP * (level - 1),
              MARK_Y, MARK_SIZE, MARK_SIZE);
  masked_blit(sheet, screen_bmp, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * level, CAPTION_X, CAPTION_Y,
              CAPTION_W, CAPTION_H);
  masked_blit(sheet, screen_bmp, THUMB_SHEET_X, THUMB_STEP * (level - 1), THUMB_X, THUMB_Y, THUMB_SIZE, THUMB_SIZE);
  for (int k = 1; k <= v.cell_count; k++) {
    int t = board[k - 1];
    if (!t) continue;
    int x = v.board_left + ((k - 1) % v.grid_side) * (v.tile_size + v.tile_gap);
    int y = v.board_top + ((k - 1) / v.grid_side) * (v.tile_size + v.tile_gap);
    blit(sheet, screen_bmp, v.face_x, v.face_y, x, y, v.tile_size, v.tile_size);
    masked_blit(sheet, screen_bmp, t * v.glyph_w, v.glyph_y, x + v.glyph_dx, y + v.glyph_dy, v.glyph_w, v.glyph_h);
  }
  textprintf_centre_ex(screen_bmp, large, COUNT_X + 1, COUNT_Y + 1, makecol(88, 88, 88), -1, " %d ", moves);
  textprintf_centre_ex(screen_bmp, large, COUNT_X, COUNT_Y, makecol(200, 200, 200), -1, " %d ", moves);
}

BITMAP *playing_mock(BITMAP *sheet, FONT *large) {
  BITMAP *s = create_bitmap(480, 360);
  const int board[16] = {1, 2, 3, 4, 5, 7, 14, 8, 9, 6, 11, 12, 13, 10, 15, 0};
  compose_screen(s, sheet, large, 2, board, 37, 9);
  // Pointer over "Instrukcja" and, earlier, over level button 3.
  blit(sheet, s, MENU_HI_SHEET_X, 2 * MENU_HI_STEP - 1, MENU_HI_X, 280, MENU_HI_W, MENU_HI_H);
  rect(s, 91, 78, 114, 101, makecol(111, 133, 111));
  return s;
}

BITMAP *solved_mock(BITMAP *sheet, BITMAP *strip, FONT *large) {
  BITMAP *s = create_bitmap(480, 360);
  const int board[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
  compose_screen(s, sheet, large, 1, board, 112, 8);
  for (int k = 0; k < INSERT_FRAMES; k++) masked_blit(strip, s, INSERT_STEP * k, 0, 360, 239, 100, 100);
  for (int i = 0; i < 110; i++) {
    blit(s, s, 19, 108, 19, 109, 110, 110);
    blit(sheet, s, 597, 287 - i, 19, 108, 110, i);
  }
  rect(s, 18, 107, 129, 218, makecol(0, 180, 0));
  return s;
}

BITMAP *instructions_mock(BITMAP *sheet, FONT *large, FONT *small) {
  BITMAP *s = playing_mock(sheet, large);
  BITMAP *p = create_bitmap(480, 240);
  clear_to_color(p, makecol(22, 44, 22));
  masked_blit(sheet, p, EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_X, EMBLEM_Y, EMBLEM_W, EMBLEM_H);
  masked_blit(sheet, p, HEADING_SHEET_X, HEADING_SHEET_Y, HEADING_X, HEADING_Y, HEADING_W, HEADING_H);
  line(p, INFO_RULE_LEFT, INFO_RULE_Y, INFO_RULE_RIGHT, INFO_RULE_Y, makecol(44, 111, 44));
  textprintf_centre_ex(p, large, 240, 70, makecol(44, 111, 44), -1, "Gra logiczna, 3 poziomy trudności.");
  textprintf_centre_ex(p, small, 240, 100, makecol(111, 133, 111), -1,
                       "Zabawa polega na ułozeniu elementów według wzoru");
  textprintf_centre_ex(p, small, 240, 122, makecol(111, 133, 111), -1,
                       "widocznego z jej lewej strony. Ostatni element");
  textprintf_centre_ex(p, small, 240, 144, makecol(111, 133, 111), -1,
                       "każdego poziomu wstawiany jest automatyczne.");
  textprintf_centre_ex(p, font, 240, 179, makecol(44, 111, 44), -1, "Gra napisana w C++ i Allegro 4.4");
  blit(p, s, 0, 0, 0, 60, 480, 240);
  destroy_bitmap(p);
  return s;
}

bool save_zoomed(const std::string &path, BITMAP *bmp) {
  BITMAP *big = create_bitmap(bmp->w * ZOOM, bmp->h * ZOOM);
  stretch_blit(bmp, big, 0, 0, bmp->w, bmp->h, 0, 0, big->w, big->h);
  bool ok = save_png(path.c_str(), big, nullptr) == 0;
  destroy_bitmap(big);
  destroy_bitmap(bmp);
  return ok;
}

}  // namespace

bool write_annotations(const char *asset_dir, const char *out_dir) {
  std::string in = asset_dir, out = out_dir;
  BITMAP *sheet = load_png((in + "/" + DATA_FILES[ART_SHEET_FILE].name).c_str(), nullptr);
  BITMAP *strip = load_png((in + "/" + DATA_FILES[INSERT_STRIP_FILE].name).c_str(), nullptr);
  FONT *large = load_font((in + "/" + DATA_FILES[LARGE_FONT_FILE].name).c_str(), nullptr, nullptr);
  FONT *small = load_font((in + "/" + DATA_FILES[SMALL_FONT_FILE].name).c_str(), nullptr, nullptr);
  if (!sheet || !strip || !large || !small) return false;
  bool ok = save_png((out + "/art_sheet_map.png").c_str(), map_of(sheet, sheet_regions()), nullptr) == 0;
  ok = save_png((out + "/insert_strip_map.png").c_str(), map_of(strip, strip_regions()), nullptr) == 0 && ok;
  BITMAP *mocks = create_bitmap(480 * 3 + 8, 360);
  clear_to_color(mocks, makecol(255, 255, 255));
  BITMAP *shots[3] = {playing_mock(sheet, large), solved_mock(sheet, strip, large),
                      instructions_mock(sheet, large, small)};
  for (int i = 0; i < 3; i++) {
    blit(shots[i], mocks, 0, 0, i * 484, 0, 480, 360);
    destroy_bitmap(shots[i]);
  }
  ok = save_zoomed(out + "/screen_mock.png", mocks) && ok;
  return ok;
}
