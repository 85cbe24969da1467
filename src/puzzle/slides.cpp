// Slides and the progress count.
#include "puzzle/slides.h"

#include <allegro.h>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "shell/holds.h"
#include "shell/input.h"
#include "shell/presentation.h"
#include "shell/resources.h"

int tiles_in_place = 0;

enum slide_direction { SLIDE_LEFT, SLIDE_RIGHT, SLIDE_UP, SLIDE_DOWN };

// One probe: where it reads, relative to the clicked cell's corner, and where the tile goes.
struct probe {
  slide_direction direction;
  int dx, dy;  // one pixel per step in the direction of the slide
};

constexpr probe PROBES[] = {
    {SLIDE_LEFT, -1, 0},
    {SLIDE_RIGHT, 1, 0},
    {SLIDE_UP, 0, -1},
    {SLIDE_DOWN, 0, 1},
};

// The neighbour of cell h in a direction, or 0 when the board ends there.
static int neighbour(int h, const probe &p)
{
  int row = (h - 1) / grid_side;
  int col = (h - 1) % grid_side;
  row += p.dy;
  col += p.dx;
  if (row < 0 || row >= grid_side || col < 0 || col >= grid_side)
    return 0;
  return row * grid_side + col + 1;
}

// The pixel a probe reads: beyond the tile's edge, level with its middle.
static int probe_coordinate(int corner, int step)
{
  int half = tile_size / 2;
  if (step < 0)
    return corner - PROBE_DISTANCE;
  if (step > 0)
    return corner + tile_size + PROBE_DISTANCE;
  return corner + half;
}

static bool probe_finds_empty(int h, const probe &p)
{
  int x = probe_coordinate(cell_x[h], p.dx);
  int y = probe_coordinate(cell_y[h], p.dy);
  // The empty colour as the display in use packs it, not the literal: under a layout with
  // red in the other byte the literal would never match.
  return getpixel(buffer, x, y) == colour_of(EMPTY_CELL_RGB);
}

// Moves the square of the tile (one line wider behind, two lines wider beside) one pixel per
// step for a whole pitch. Each step leaves the rearmost line in place, so the cell behind
// fills with copies of the gap line just behind the tile: the empty colour.
static void animate_slide(int h, const probe &p)
{
  int side = tile_size + 2;
  // The square starts one line behind the tile on the axis of the slide.
  int sx = cell_x[h] - (p.dx != 0 ? 1 : 0);
  int sy = cell_y[h] - (p.dy != 0 ? 1 : 0);
  for (int i = 0; i < tile_size + tile_gap; i++) {
    int from_x = sx + p.dx * i;
    int from_y = sy + p.dy * i;
    // Same bitmap, overlapping rectangles: blit reads the whole source before writing.
    blit(buffer, buffer, from_x, from_y, from_x + p.dx, from_y + p.dy, side, side);
    // A left slide is shown by its hold alone; the others present once more first.
    if (p.direction != SLIDE_LEFT)
      present();
    hold_short();
  }
}

// A slide clicks as the click was made, louder than a tile dealt.
constexpr int SLIDE_VOLUME = 155;
constexpr int SLIDE_PITCH = 1000;

static void slide(int h, int d, const probe &p)
{
  board[d - 1] = board[h - 1];
  board[h - 1] = 0;
  moves++;
  play_once<SLIDE_VOLUME, SLIDE_PITCH>(snd_tile);
  animate_slide(h, p);
}

void slide_tile()
{
  if (hot_item < 1 || hot_item > cell_count || last_mouse_b != 1)
    return;
  int h = hot_item;
  // Every probe is made, even after a slide; no second slide follows, for board then holds
  // the clicked cell empty.
  for (const probe &p : PROBES) {
    if (!probe_finds_empty(h, p))
      continue;
    // The pixels propose the slide and board confirms it, so that a damaged picture never
    // moves a tile off the board or onto another tile.
    int d = neighbour(h, p);
    if (d != 0 && board[d - 1] == 0 && board[h - 1] != 0)
      slide(h, d, p);
  }
  wait_for_release();
}

void count_tiles_in_place()
{
  tiles_in_place = 0;
  for (int k = 1; k < cell_count; k++) {
    if (board[k - 1] == k)
      tiles_in_place++;
  }
}
