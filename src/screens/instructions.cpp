// Instructions screen.
#include "screens/instructions.h"

#include <allegro.h>

#include "screens/art_regions.h"
#include "shell/presentation.h"
#include "shell/startup.h"

// One line of the panel's text, centred on x 240 with y its top.
struct info_line {
  FONT **face;   // a loaded font, or the library's built-in one
  int y;
  int red, green, blue;
  const char *text;
};

// Lines 2 to 4 are one paragraph and share one colour: the third line is read like the
// others, not drawn in black, which the dark panel would swallow.
static const info_line INFO_LINES[] = {
  {&font_large, 70, 44, 111, 44, "Gra logiczna, 3 poziomy trudności."},
  {&font_small, 100, 111, 133, 111, "Zabawa polega na ułozeniu elementów według wzoru"},
  {&font_small, 122, 111, 133, 111, "widocznego z jej lewej strony. Ostatni element"},
  {&font_small, 144, 111, 133, 111, "każdego poziomu wstawiany jest automatyczne."},
  {&font, 179, 44, 111, 44, "Gra napisana w C++ i Allegro 4.4"},
  {&font, 194, 44, 111, 44, "Grafika i dźwięki tworzone przez program gry, "},
  {&font, 209, 44, 111, 44, " czcionki oparte na DejaVu  (wersja 1.0)"},
};

static void compose_info_panel()
{
  clear_to_color(info_panel, makecol(22, 44, 22));
  masked_blit(art_sheet, info_panel, EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_X, EMBLEM_Y, EMBLEM_W, EMBLEM_H);
  masked_blit(art_sheet, info_panel, HEADING_SHEET_X, HEADING_SHEET_Y, HEADING_X, HEADING_Y, HEADING_W,
              HEADING_H);
  // The rule goes over both pictures.
  line(info_panel, INFO_RULE_LEFT, INFO_RULE_Y, INFO_RULE_RIGHT, INFO_RULE_Y, makecol(44, 111, 44));
  for (const info_line &l : INFO_LINES) {
    // Through "%s", so that a percent sign in a text could never be read as a format.
    textprintf_centre_ex(info_panel, *l.face, 240, l.y, makecol(l.red, l.green, l.blue), -1, "%s", l.text);
  }
}

static void open_panel()
{
  ticks.store(0);
  for (int n = 120; n >= 0; n--) {
    wait_for_ticks(1);
    blit(info_panel, screen, 0, n, 0, n + INFO_TOP, SCREEN_W_PX, 2 * (120 - n));
    ticks.store(0);
  }
}

static void close_panel()
{
  ticks.store(0);
  for (int j = 0; j < CLOSE_STEPS; j++) {
    int e = 300 - 2 * j;
    wait_for_ticks(3);
    blit(buffer, screen, 0, j, 0, j, SCREEN_W_PX, j + 60);
    blit(buffer, screen, 0, e, 0, e, SCREEN_W_PX, e);
    ticks.store(0);
  }
}

void show_instructions()
{
  // The window's top and bottom rows go on showing the game while the panel is open.
  show_held_back_frame();
  compose_info_panel();
  open_panel();
  wait_for_release();
  close_panel();
  // This screen drew straight on the window: the frame that goes on presents in any case.
  window_may_differ();
}
