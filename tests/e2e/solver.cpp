/*
 * Plans the clicks that solve a board by weighted A* search. plan_solution turns down boards of
 * the wrong parity, then runs weighted_search with one weight after another until a search
 * succeeds. A search packs each board into one integer key, and remembers per key the parent and
 * the cell clicked; from the solved board it follows the parents back to list the clicks.
 * Successors come from apply_click, so planned moves obey the same rule as clicks applied by a
 * caller.
 */
#include "solver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <unordered_map>

using state_key = unsigned __int128;  // 5 bits per cell, up to 25 cells

// The first cell takes the lowest five bits: 1 2 0 packs to 1 + 2 * 32 = 65. Entries must be 0 to
// 31; a -1 from an unrecognised cell would spill over the other cells' bits.
static state_key pack(const std::vector<int> &board)
{
  state_key key = 0;
  for (size_t i = 0; i < board.size(); i++)
    key |= static_cast<state_key>(board[i]) << (5 * i);
  return key;
}

static std::vector<int> unpack(state_key key, int cells)
{
  std::vector<int> board(cells);
  for (int i = 0; i < cells; i++)
    board[i] = static_cast<int>((key >> (5 * i)) & 31);
  return board;
}

// Both halves are mixed in because 16 cells already need 80 bits.
struct key_hash {
  size_t operator()(state_key k) const
  {
    std::uint64_t lo = static_cast<std::uint64_t>(k), hi = static_cast<std::uint64_t>(k >> 64);
    return std::hash<std::uint64_t>()(lo * 0x9E3779B97F4A7C15ull ^ hi);
  }
};

// Pairs of tiles in their home line but in reverse order each cost two extra moves.
static int line_conflicts(const std::vector<int> &board, int side, bool rows)
{
  int extra = 0;
  for (int line = 0; line < side; line++) {
    for (int a = 0; a < side; a++) {
      int pa = rows ? line * side + a : a * side + line;
      int ta = board[pa] - 1;
      if (ta < 0 || (rows ? ta / side : ta % side) != line)
        continue;
      for (int b = a + 1; b < side; b++) {
        int pb = rows ? line * side + b : b * side + line;
        int tb = board[pb] - 1;
        if (tb < 0 || (rows ? tb / side : tb % side) != line)
          continue;
        // Both tiles belong to this line, so only their order along it counts: 2 1 in the top row
        // adds 2, and 3 2 1 has three reversed pairs and adds 6.
        if ((rows ? ta % side : ta / side) > (rows ? tb % side : tb / side))
          extra += 2;
      }
    }
  }
  return extra;
}

static int estimate(const std::vector<int> &board, int side)
{
  int distance = 0;
  for (int p = 0; p < static_cast<int>(board.size()); p++) {
    int t = board[p] - 1;
    if (t < 0)
      continue;
    // Tile 6 on cell 1 of a side of 3 has p = 0 and t = 5, so one row plus two columns gives 3.
    // The empty cell is left out, since each slide moves it as well.
    distance += std::abs(p / side - t / side) + std::abs(p % side - t % side);
  }
  return distance + line_conflicts(board, side, true) + line_conflicts(board, side, false);
}

// The board must not be empty, as back() needs an element.
bool is_solved(const std::vector<int> &board)
{
  for (size_t i = 0; i + 1 < board.size(); i++) {
    if (board[i] != static_cast<int>(i) + 1)
      return false;
  }
  return board.back() == 0;
}

bool apply_click(std::vector<int> &board, int side, int cell)
{
  int p = cell - 1;
  const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto &s : steps) {
    int r = p / side + s[1], c = p % side + s[0];
    // Without the column check, cell 3 on a side of 3 would count cell 4, at the start of the next
    // row, as its right neighbour.
    if (r < 0 || r >= side || c < 0 || c >= side)
      continue;
    int q = r * side + c;
    if (board[q] == 0 && board[p] != 0) {
      board[q] = board[p];
      board[p] = 0;
      return true;
    }
  }
  return false;
}

struct visit {
  state_key parent;
  int moved_from;  // the cell clicked to get here, from 1; 0 for the start
  int g;
  bool closed;
};

static bool weighted_search(const std::vector<int> &start, int side, double weight, size_t limit,
                            std::vector<int> &clicks)
{
  using entry = std::pair<double, state_key>;
  std::priority_queue<entry, std::vector<entry>, std::greater<entry>> open;
  std::unordered_map<state_key, visit, key_hash> seen;
  state_key first = pack(start);
  seen[first] = {first, 0, 0, false};
  open.push({weight * estimate(start, side), first});
  int cells = side * side;
  // The limit bounds the distinct boards remembered, and with them memory; reaching it counts as
  // failure.
  while (!open.empty() && seen.size() < limit) {
    state_key key = open.top().second;
    open.pop();
    visit &here = seen[key];
    // A board is queued again when a shorter way to it turns up, so later entries for a closed
    // board are skipped.
    if (here.closed)
      continue;
    here.closed = true;
    int g = here.g;
    std::vector<int> board = unpack(key, cells);
    if (is_solved(board)) {
      clicks.clear();
      // The parents lead from the end to the start, so the clicks come out backwards and are
      // reversed. A start that is already solved yields an empty list and true.
      for (state_key k = key; k != first; k = seen[k].parent)
        clicks.push_back(seen[k].moved_from);
      std::reverse(clicks.begin(), clicks.end());
      return true;
    }
    for (int cell = 1; cell <= cells; cell++) {
      std::vector<int> next = board;
      if (!apply_click(next, side, cell))
        continue;
      state_key nk = pack(next);
      auto found = seen.find(nk);
      if (found != seen.end() && found->second.g <= g + 1)
        continue;
      // This also reopens a closed board when the new way is shorter, so its successors get the
      // better count.
      seen[nk] = {key, cell, g + 1, false};
      open.push({g + 1 + weight * estimate(next, side), nk});
    }
  }
  return false;
}

// Boards with the empty cell last are solvable exactly when the tiles form an even permutation.
static bool solvable(const std::vector<int> &board)
{
  int inversions = 0;
  for (size_t i = 0; i < board.size(); i++)
    for (size_t j = i + 1; j < board.size(); j++)
      if (board[i] && board[j] && board[i] > board[j])
        inversions++;
  int side = 0;
  while (side * side < static_cast<int>(board.size()))
    side++;
  int empty_row = 0;
  for (size_t i = 0; i < board.size(); i++)
    if (board[i] == 0)
      empty_row = static_cast<int>(i) / side;
  // Each vertical move changes the inversion count by side - 1 and the empty row by one.
  int parity = side % 2 ? inversions : inversions + (side - 1 - empty_row);
  // With an even side the empty cell's distance from the last row counts too. The solved board
  // gives 0; swapping its last two tiles gives one inversion, which is odd and unsolvable.
  return parity % 2 == 0;
}

bool plan_solution(const std::vector<int> &board, int side, std::vector<int> &clicks)
{
  if (!solvable(board))
    return false;
  // Heavier weights give up shortness for speed; the larger boards need them.
  const double weights[3][3] = {{1.0, 1.0, 1.0}, {1.5, 3.0, 8.0}, {3.5, 7.0, 15.0}};
  // The side picks the row of weights, so it must be 3, 4 or 5. A side of 4 tries 1.5, then 3.0,
  // then 8.0, each with a fresh search; clicks is written only on success.
  for (double w : weights[side - 3]) {
    if (weighted_search(board, side, w, 1000000, clicks))
      return true;
  }
  return false;
}
