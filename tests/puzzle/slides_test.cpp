// Slides of a clicked tile on a board built from the committed data files, and on art drawn
// for the test: the tile moves one pitch into the empty cell a pixel at a step, nothing moves
// without an empty neighbour or without the left button alone, damaged art never moves a tile
// off the board; and the count of tiles in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/resources.h"
#include "support/boards.h"
#include "support/headless.h"
#include "support/presentation_counts.h"
#include "support/slide_moves.h"

// A sheet with one solid colour for every tile face, the empty colour over the board's well
// and the mask colour everywhere else, so no glyph is drawn and a tile has no border of the
// empty colour: a slide that leaves a line of the tile behind shows at once.
static void paint_solid_tile_art()
{
  clear_to_color(art_sheet, makecol(255, 0, 255));
  rectfill(art_sheet, 150, 29 - 13, 464, 343 - 13, colour_of(EMPTY_CELL_RGB));
  for (const level_values &v : LEVEL_TABLE)
    rectfill(art_sheet, v.face_x, v.face_y, v.face_x + v.tile_size - 1, v.face_y + v.tile_size - 1,
             makecol(200, 40, 40));
}

class Slides : public headless_game {};

struct slide_case {
  const char *direction;
  int level, empty, clicked;
  int dx, dy;  // where the tile goes, one pixel per step
  int presentations_per_step;
};

// A left slide is shown by its hold alone; the others present once more before the hold.
constexpr int LEFT = LEFT_SLIDE_STEP_PRESENTATIONS, OTHER = SLIDE_STEP_PRESENTATIONS;
const slide_case SLIDE_CASES[] = {
    {"left", 1, 4, 5, -1, 0, LEFT},  {"right", 1, 9, 8, 1, 0, OTHER}, {"up", 1, 2, 5, 0, -1, OTHER},
    {"down", 1, 9, 6, 0, 1, OTHER},  {"left", 2, 1, 2, -1, 0, LEFT},  {"right", 2, 16, 15, 1, 0, OTHER},
    {"up", 2, 4, 8, 0, -1, OTHER},   {"down", 2, 13, 9, 0, 1, OTHER}, {"left", 3, 21, 22, -1, 0, LEFT},
    {"right", 3, 5, 4, 1, 0, OTHER}, {"up", 3, 20, 25, 0, -1, OTHER}, {"down", 3, 25, 20, 0, 1, OTHER},
};

class SolidTiles : public Slides {
protected:
  void load_art() override
  {
    use_plain_assets();
    paint_solid_tile_art();
  }
};

static void check_slides();

TEST_F(Slides, MoveTheTileOnePitchIntoTheEmptyCell)
{
  check_slides();
}

TEST_F(SolidTiles, MoveTheTileOnePitchIntoTheEmptyCell)
{
  check_slides();
}

static void check_slides()
{
  for (const slide_case &c : SLIDE_CASES) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", cell " << c.clicked << " slides " << c.direction);
    game_with_empty_cell(c.level, c.empty);
    int h = c.clicked, d = c.empty, pitch = tile_size + tile_gap;
    BITMAP *before = create_bitmap(480, 360);
    blit(buffer, before, 0, 0, 0, 0, 480, 360);
    std::vector<int> expected = board_now();
    std::swap(expected[h - 1], expected[d - 1]);
    int moves_before = moves;

    // At the first presentation of every step the tile's picture stands one pixel further.
    int wrong_steps = 0;
    on_presentation = [&](int n) {
      if ((n - 1) % c.presentations_per_step != 0)
        return;
      int moved = (n - 1) / c.presentations_per_step + 1;
      int ox = cell_x[h] + c.dx * moved, oy = cell_y[h] + c.dy * moved;
      for (int y = 0; y < tile_size; y++)
        for (int x = 0; x < tile_size; x++)
          if (getpixel(screen, ox + x, oy + y) != getpixel(before, cell_x[h] + x, cell_y[h] + y)) {
            wrong_steps++;
            return;
          }
    };
    click(h);
    on_presentation = nullptr;

    EXPECT_EQ(board_now(), expected);
    EXPECT_EQ(moves, moves_before + 1);
    EXPECT_EQ(presentations, pitch * c.presentations_per_step);
    EXPECT_EQ(wrong_steps, 0) << "steps whose presentation shows the tile elsewhere";
    for (int y = 0; y < 360; y++)
      for (int x = 0; x < 480; x++) {
        int expected_pixel = in_cell(d, x, y)   ? getpixel(before, x - cell_x[d] + cell_x[h], y - cell_y[d] + cell_y[h])
                             : in_cell(h, x, y) ? colour_of(EMPTY_CELL_RGB)
                                                : getpixel(before, x, y);
        ASSERT_EQ(getpixel(buffer, x, y), expected_pixel) << at(x, y);
        ASSERT_EQ(getpixel(screen, x, y), expected_pixel) << "screen " << at(x, y);
      }
    destroy_bitmap(before);
  }
}

struct no_slide_case {
  const char *name;
  int level, empty, clicked, buttons;
};

TEST_F(Slides, NothingMovesWithoutAnEmptyNeighbourOrWithoutTheLeftButtonAlone)
{
  const no_slide_case cases[] = {
      {"a tile with no empty neighbour", 1, 9, 1, 1},
      {"a tile diagonal to the empty cell", 2, 6, 1, 1},
      {"the empty cell", 1, 9, 9, 1},
      {"the empty cell in the middle", 3, 13, 13, 1},
      {"end of a row, empty cell at the start of the next", 1, 4, 3, 1},
      {"start of a row, empty cell at the end of the one above", 2, 4, 5, 1},
      {"start of a row, empty cell at the end of the one above", 3, 10, 11, 1},
      {"a movable tile with the right button", 1, 9, 8, 2},
      {"a movable tile with both buttons", 2, 16, 12, 3},
      {"a movable tile with the left and middle buttons", 3, 25, 24, 5},
      {"a side-panel button", 1, 9, ITEM_NEW_GAME, 1},
      {"nothing", 1, 9, ITEM_NONE, 1},
  };
  for (const no_slide_case &c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ": " << c.name);
    game_with_empty_cell(c.level, c.empty);
    BITMAP *before = create_bitmap(480, 360);
    blit(buffer, before, 0, 0, 0, 0, 480, 360);
    std::vector<int> board_before = board_now();
    int moves_before = moves;
    click(c.clicked, c.buttons);
    EXPECT_EQ(board_now(), board_before);
    EXPECT_EQ(moves, moves_before);
    EXPECT_EQ(presentations, 0);
    for (int y = 0; y < 360; y++)
      for (int x = 0; x < 480; x++)
        ASSERT_EQ(getpixel(buffer, x, y), getpixel(before, x, y)) << at(x, y);
    destroy_bitmap(before);
  }
}

// Art whose every pixel is the empty colour: every probe finds it, also outside the board
// and on tiles. The arrangement alone must then keep the tiles on the board and apart.
class DamagedArt : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets(1, 99, 18);
  }
};

struct damaged_case {
  const char *name;
  int level, empty, clicked;
  int destination;  // 0: nothing may move
};

TEST_F(DamagedArt, SlidesOnlyIntoTheEmptyCellOnTheBoard)
{
  const damaged_case cases[] = {
      {"top-left corner: left and upper probes lie off the board", 1, 9, 1, 0},
      {"end of a row: the right probe must not reach the next row", 1, 4, 3, 0},
      {"start of a row: the left probe must not reach the row above", 2, 4, 5, 0},
      {"bottom-right corner, itself empty", 3, 25, 25, 0},
      {"bottom row: the lower probe lies off the board", 3, 25, 21, 0},
      {"bottom-right corner holding a tile", 3, 24, 25, 24},
      {"a tile beside tiles only", 2, 16, 6, 0},
      {"a tile above the empty cell", 3, 25, 20, 25},
      {"a tile beside the empty cell", 1, 9, 8, 9},
  };
  for (const damaged_case &c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ": " << c.name);
    std::fill(board, board + MAX_CELLS, UNTOUCHED);
    clear_to_color(buffer, 0);
    srand(c.level);
    start_game(c.level);
    move_empty_to(c.empty);
    std::vector<int> expected = board_now();
    if (c.destination)
      std::swap(expected[c.clicked - 1], expected[c.destination - 1]);
    int moves_before = moves;
    click(c.clicked);
    EXPECT_EQ(board_now(), expected);
    EXPECT_EQ(moves, moves_before + (c.destination ? 1 : 0));
  }
}

struct count_case {
  int level;
  std::vector<int> arrangement;
  int in_place;
};

TEST(CountTilesInPlace, CountsTheTilesOnTheirOwnCells)
{
  const count_case cases[] = {
      {1, {2, 3, 4, 5, 6, 7, 8, 1, 0}, 0},
      {1, {2, 1, 3, 4, 5, 6, 7, 8, 0}, 6},
      {1, {1, 2, 3, 4, 5, 6, 7, 0, 8}, 7},
      {1, {0, 2, 3, 4, 5, 6, 7, 8, 1}, 7},
      {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0}, 13},
      {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 13}, 23},
  };
  for (const count_case &c : cases) {
    level = c.level;
    setup_level();
    std::copy(c.arrangement.begin(), c.arrangement.end(), board);
    tiles_in_place = -1;
    count_tiles_in_place();
    EXPECT_EQ(tiles_in_place, c.in_place) << "level " << c.level << ", board starting " << c.arrangement[0];
    EXPECT_EQ(solved, 0);
  }
  level = 1;
}
