// The floor of bench/cpu_at_rest.sh: the game's own start-up (the library, the window, sound,
// the 200 Hz clock, the data files from the working directory) and its pointer, and then
// nothing but rest(1) until Escape or the window's close button. What the game spends at rest
// beyond this is the game's own.
#include <allegro.h>

#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/input.h"
#include "shell/startup.h"

int main()
{
  init_game();
  show_mouse(screen);
  while (!key[KEY_ESC] && close_requested.load() == 0)
    rest(1);
  shut_down();
  return 0;
}
END_OF_MAIN()
