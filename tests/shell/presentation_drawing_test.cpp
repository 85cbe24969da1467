// Whatever draws on the buffer during a frame, the window shows it at the end of that frame:
// every family of the library's drawing routines, sub-bitmaps of the buffer made before the
// first frame and during one, and a write straight into the buffer's rows. An earlier build
// learnt which rows changed from the library as it wrote them, and the sprite routines, which
// write a memory bitmap's rows without asking it, and the sub-bitmaps went past it unseen.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/main_loop.h"
#include "shell/resources.h"
#include "support/boards.h"
#include "support/headless.h"

namespace {

constexpr int SPOT = 40;        // each drawing gets a square of its own on the board
BITMAP *sprite = nullptr;       // a square of one colour inside a border of the mask colour
BITMAP *made_before = nullptr;  // a sub-bitmap of the board's part of the buffer, made before the first frame
constexpr int BEFORE_X = 140, BEFORE_Y = 20;

int ink()
{
  return makecol(250, 10, 200);
}

struct drawing_case {
  const char *family;
  void (*draw)(int x, int y);  // draws in the spot whose top-left is (x, y)
};

const drawing_case DRAWINGS[] = {
    {"putpixel", [](int x, int y) { putpixel(buffer, x, y, ink()); }},
    {"line", [](int x, int y) { line(buffer, x, y, x + 30, y + 20, ink()); }},
    {"rectfill", [](int x, int y) { rectfill(buffer, x, y, x + 30, y + 30, ink()); }},
    {"circlefill", [](int x, int y) { circlefill(buffer, x + 15, y + 15, 12, ink()); }},
    {"triangle", [](int x, int y) { triangle(buffer, x, y, x + 30, y + 5, x + 10, y + 30, ink()); }},
    {"polygon",
     [](int x, int y) {
       const int corners[] = {x, y, x + 30, y, x + 20, y + 30, x + 5, y + 25};
       polygon(buffer, 4, corners, ink());
     }},
    {"floodfill",
     [](int x, int y) {
       rect(buffer, x, y, x + 20, y + 20, ink());
       floodfill(buffer, x + 10, y + 10, makecol(10, 200, 250));
     }},
    {"textout_ex", [](int x, int y) { textout_ex(buffer, font, "Ko", x, y, ink(), -1); }},
    {"blit", [](int x, int y) { blit(sprite, buffer, 0, 0, x, y, sprite->w, sprite->h); }},
    {"masked_blit", [](int x, int y) { masked_blit(sprite, buffer, 0, 0, x, y, sprite->w, sprite->h); }},
    {"stretch_blit", [](int x, int y) { stretch_blit(sprite, buffer, 0, 0, sprite->w, sprite->h, x, y, 20, 36); }},
    {"draw_sprite", [](int x, int y) { draw_sprite(buffer, sprite, x, y); }},
    {"draw_sprite_v_flip", [](int x, int y) { draw_sprite_v_flip(buffer, sprite, x, y); }},
    {"draw_sprite_h_flip", [](int x, int y) { draw_sprite_h_flip(buffer, sprite, x, y); }},
    {"draw_sprite_vh_flip", [](int x, int y) { draw_sprite_vh_flip(buffer, sprite, x, y); }},
    {"draw_trans_sprite", [](int x, int y) { draw_trans_sprite(buffer, sprite, x, y); }},
    {"draw_lit_sprite", [](int x, int y) { draw_lit_sprite(buffer, sprite, x, y, 128); }},
    {"draw_rle_sprite",
     [](int x, int y) {
       RLE_SPRITE *rle = get_rle_sprite(sprite);
       draw_rle_sprite(buffer, rle, x, y);
       destroy_rle_sprite(rle);
     }},
    {"rotate_sprite", [](int x, int y) { rotate_sprite(buffer, sprite, x, y, itofix(32)); }},
    {"stretch_sprite", [](int x, int y) { stretch_sprite(buffer, sprite, x, y, 36, 20); }},
    {"a sub-bitmap made before the first frame",
     [](int x, int y) {
       rectfill(made_before, x - BEFORE_X, y - BEFORE_Y, x - BEFORE_X + 9, y - BEFORE_Y + 9, ink());
     }},
    {"a sub-bitmap made in the frame",
     [](int x, int y) {
       BITMAP *part = create_sub_bitmap(buffer, x, y, 10, 10);
       clear_to_color(part, ink());
       destroy_bitmap(part);
     }},
    {"a write into buffer->line[y]", [](int x, int y) { std::memset(buffer->line[y + 5] + 3 * x, 0x5a, 3 * 20); }},
};

class LibraryDrawing : public headless_game {
protected:
  void SetUp() override
  {
    headless_game::SetUp();
    sprite = create_bitmap(32, 32);
    clear_to_color(sprite, bitmap_mask_color(sprite));
    rectfill(sprite, 4, 4, 27, 27, ink());
    set_trans_blender(0, 200, 0, 128);
    made_before = create_sub_bitmap(buffer, BEFORE_X, BEFORE_Y, SCREEN_W_PX - BEFORE_X, SCREEN_H_PX - BEFORE_Y);
    start_game(1, NEARLY_SOLVED.data());
    set_mouse(NOWHERE, 0);
    run_frame();
  }
  void TearDown() override
  {
    destroy_bitmap(made_before);
    destroy_bitmap(sprite);
    headless_game::TearDown();
  }
};

// Each drawing is made during the frame's rest, after everything else the frame draws, on a
// spot of the board that nothing else in the frame draws on.
TEST_F(LibraryDrawing, EveryRoutineDrawingOnTheBufferReachesTheWindowAtTheEndOfItsFrame)
{
  int spot = 0;
  for (const drawing_case &c : DRAWINGS) {
    int x = 150 + SPOT * (spot % 8), y = 30 + SPOT * (spot / 8);
    spot++;
    simulated_timer timer;
    bool drew = false;
    on_rest = [&](int) {
      c.draw(x, y);
      drew = !screen_shows_buffer();
    };
    int before = presentations;
    EXPECT_EQ(run_frame(), FRAME_GOES_ON) << c.family;
    on_rest = nullptr;
    ASSERT_TRUE(drew) << c.family << " changed nothing on the buffer";
    EXPECT_EQ(presentations - before, 1) << c.family;
    EXPECT_TRUE(screen_shows_buffer()) << c.family;
  }
}

}  // namespace
