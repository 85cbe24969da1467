// The shuffle: what every game starts from, and how it spends the random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/level.h"
#include "support/boards.h"

constexpr unsigned SEEDS = 3000;

static void shuffle_level(int new_level, unsigned seed)
{
  level = new_level;
  setup_level();
  std::fill(board, board + MAX_CELLS, UNTOUCHED);
  srand(seed);
  shuffle_board();
}

// Even when the tiles can be put in order by an even number of exchanges.
static bool is_even(std::vector<int> tiles)
{
  int exchanges = 0;
  for (int i = 0; i < static_cast<int>(tiles.size()); i++) {
    while (tiles[i] != i + 1) {
      std::swap(tiles[i], tiles[tiles[i] - 1]);
      exchanges++;
    }
  }
  return exchanges % 2 == 0;
}

TEST(ShuffleBoard, GivesSolvableBoardsWithTheEmptyCellLast)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    for (unsigned seed = 1; seed <= SEEDS; seed++) {
      shuffle_level(l, seed);
      SCOPED_TRACE(testing::Message() << "level " << l << ", seed " << seed);
      std::vector<int> tiles(board, board + cell_count - 1);
      std::vector<int> sorted = tiles;
      std::sort(sorted.begin(), sorted.end());
      for (int t = 1; t < cell_count; t++)
        ASSERT_EQ(sorted[t - 1], t) << "the tiles are not 1 to " << cell_count - 1 << " once each";
      ASSERT_EQ(board[cell_count - 1], 0);
      ASSERT_TRUE(is_even(tiles));
      for (int k = cell_count; k < MAX_CELLS; k++)
        ASSERT_EQ(board[k], UNTOUCHED) << "position " << k << " lies beyond the level";
    }
  }
}

// The draws as the game makes them: the first cell once, the second again while it equals
// the first, both from cells 1 to cell_count - 1.
struct replay {
  std::vector<int> board;
  bool redrew;  // a second cell was drawn again: where a wrong redraw rule would show
};

static replay replay_shuffle(int level, unsigned seed)
{
  int cells = LEVEL_TABLE[level - 1].cell_count;
  arrangement solved = solved_board(level);
  replay r{std::vector<int>(solved.begin(), solved.begin() + cells), false};
  srand(seed);
  for (int swap = 0; swap < SHUFFLE_SWAPS; swap++) {
    int a = rand() % (cells - 1) + 1;
    int b = rand() % (cells - 1) + 1;
    while (b == a) {
      r.redrew = true;
      b = rand() % (cells - 1) + 1;
    }
    std::swap(r.board[a - 1], r.board[b - 1]);
  }
  return r;
}

TEST(ShuffleBoard, FollowsTheDrawsOfTheGenerator)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    int seeds_with_a_redraw = 0;
    for (unsigned seed = 1; seed <= SEEDS; seed++) {
      replay expected = replay_shuffle(l, seed);
      int next_after_replay = rand();
      seeds_with_a_redraw += expected.redrew;
      shuffle_level(l, seed);
      SCOPED_TRACE(testing::Message() << "level " << l << ", seed " << seed);
      ASSERT_EQ(std::vector<int>(board, board + cell_count), expected.board);
      // As many draws as the replay made: the generator is left at the same place.
      ASSERT_EQ(rand(), next_after_replay);
    }
    EXPECT_GT(seeds_with_a_redraw, static_cast<int>(SEEDS) / 10) << "level " << l;
  }
}
