// The committed art as a player reads it, beyond the rules the game needs: the numbers of a
// pattern thumbnail share one size, and the emblem of the instructions panel shows a tidy
// board clear of the panel's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "asset_rules.h"
#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "screens/instructions.h"
#include "shell/resources.h"

namespace {

BITMAP *sheet()
{
  static BITMAP *b = load_picture(data_file_name(&art_sheet));
  return b;
}

using span = std::pair<int, int>;  // first and last index, both included

// The runs of true values in a row of flags.
std::vector<span> runs(const std::vector<bool> &on)
{
  std::vector<span> out;
  for (int i = 0; i < (int)on.size(); i++)
    if (on[i] && (i == 0 || !on[i - 1]))
      out.push_back({i, i});
    else if (on[i])
      out.back().second = i;
  return out;
}

// The columns (or rows) of a rectangle that hold at least one pixel passing the test.
template <typename Test> std::vector<span> occupied(BITMAP *b, int x, int y, int w, int h, bool columns, Test test)
{
  std::vector<bool> on(columns ? w : h, false);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (test(getpixel(b, x + i, y + j)))
        on[columns ? i : j] = true;
  return runs(on);
}

bool green_over_red(int c, int by)
{
  return getg(c) - getr(c) > by;
}

// Heights of the numbers of one thumbnail, tile by tile. The tiles are the light faces on the
// green ground; a number is the dark green ink that the face surrounds on all four sides,
// counted where it covers at least about half a pixel.
std::vector<int> thumbnail_number_heights(int level)
{
  const level_values &v = LEVEL_TABLE[level - 1];
  int x0 = THUMB_SHEET_X + 3, y0 = THUMB_STEP * (level - 1) + 3, size = THUMB_SIZE - 6;
  auto face = [](int c) { return !green_over_red(c, 0); };
  std::vector<span> cols = occupied(sheet(), x0, y0, size, size, true, face);
  std::vector<span> rows = occupied(sheet(), x0, y0, size, size, false, face);
  std::vector<int> heights;
  if ((int)cols.size() != v.grid_side || (int)rows.size() != v.grid_side)
    return heights;
  for (span r : rows)
    for (span c : cols) {
      int top = -1, bottom = -1;
      for (int y = y0 + r.first; y <= y0 + r.second; y++)
        for (int x = x0 + c.first; x <= x0 + c.second; x++) {
          if (!green_over_red(getpixel(sheet(), x, y), 22))
            continue;
          bool enclosed[4] = {false, false, false, false};
          for (int i = x0 + c.first; i <= x0 + c.second; i++)
            if (face(getpixel(sheet(), i, y)))
              enclosed[i < x] = true;
          for (int j = y0 + r.first; j <= y0 + r.second; j++)
            if (face(getpixel(sheet(), x, j)))
              enclosed[2 + (j < y)] = true;
          if (std::count(enclosed, enclosed + 4, true) < 4)
            continue;
          if (top < 0)
            top = y;
          bottom = y;
        }
      heights.push_back(top < 0 ? 0 : bottom - top + 1);
    }
  return heights;
}

TEST(PatternThumbnails, ShowEveryNumberOfALevelAtOneHeight)
{
  ASSERT_NE(sheet(), nullptr);
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    std::vector<int> heights = thumbnail_number_heights(level);
    ASSERT_EQ((int)heights.size(), LEVEL_TABLE[level - 1].cell_count) << "tiles found on level " << level;
    std::string all;
    for (int h : heights)
      all += std::to_string(h) + " ";
    auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*lowest, 0) << "level " << level << " heights by tile: " << all;
    EXPECT_EQ(*lowest, *highest) << "level " << level << " heights by tile: " << all;
  }
}

// The emblem's tiles are its light faces; they stand on a 3 x 3 grid with the last cell empty.
TEST(InstructionsEmblem, ShowsItsTilesInPlace)
{
  ASSERT_NE(sheet(), nullptr);
  auto face = [](int c) { return getr(c) > 200 && getg(c) > 180; };
  std::vector<span> bands = occupied(sheet(), EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_W, EMBLEM_H, false, face);
  ASSERT_EQ(bands.size(), 3u) << "rows of tiles";
  std::vector<std::vector<span>> columns;
  for (span b : bands)
    columns.push_back(
        occupied(sheet(), EMBLEM_SHEET_X, EMBLEM_SHEET_Y + b.first, EMBLEM_W, b.second - b.first + 1, true, face));
  ASSERT_EQ(columns[0].size(), 3u) << "tiles in the top row";
  EXPECT_EQ(columns[1], columns[0]) << "the middle row lines up with the top row";
  std::vector<span> bottom_row(columns[0].begin(), columns[0].begin() + 2);
  EXPECT_EQ(columns[2], bottom_row) << "the bottom row holds tiles 7 and 8 in their cells, the last cell empty";
}

// The panel's rule starts at x 100 on the emblem's row 40: the emblem leaves a gap before it.
TEST(InstructionsEmblem, StaysClearOfThePanelsRule)
{
  ASSERT_NE(sheet(), nullptr);
  const int mask = makecol(255, 0, 255), gap = 2;
  int rightmost = -1;
  for (int y = 0; y < EMBLEM_H; y++)
    for (int x = 0; x < EMBLEM_W; x++)
      if (getpixel(sheet(), EMBLEM_SHEET_X + x, EMBLEM_SHEET_Y + y) != mask)
        rightmost = std::max(rightmost, x);
  EXPECT_LT(EMBLEM_X + rightmost, INFO_RULE_LEFT - gap) << "the emblem's last column on the panel";
}

}  // namespace
