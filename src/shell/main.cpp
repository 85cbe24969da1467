// Entry point of the sliding-tile puzzle.
#include <allegro.h>

#include "shell/main_loop.h"
#include "shell/startup.h"

int main()
{
  init_game();
  play_games();
  shut_down();
  return 0;
}
END_OF_MAIN()
