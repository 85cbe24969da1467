// What the window shows once the real game has presented its first frame.
#pragma once

#include <cstdint>
#include <vector>

// The top rows of cell 1 of level 1, above the tile's number: pure tile face.
struct first_tile {
  int x, y, w, h;                  // window rectangle
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
};

// Reads the tile face from the art sheet in assets_dir; empty rgb when it cannot.
first_tile read_first_tile(const char *assets_dir);
