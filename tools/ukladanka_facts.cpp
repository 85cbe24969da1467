// ukladanka_facts: the game's facts for scripts that cannot include its headers.
// "ukladanka_facts" prints one line a fact: "button NAME X Y" for the centre of each side-panel
// button, "data_file NAME" for each data file in the order the game loads them.
// "ukladanka_facts button NAME" prints only "X Y", ready for xdotool mousemove;
// "ukladanka_facts data_files" prints only the data files' names, one a line.
#include <cstdio>
#include <cstring>

#include "puzzle/hit_regions.h"
#include "shell/resources.h"

struct named_item {
  const char *name;
  int item;
};

// The scripts' names of the buttons, in the order of the panel.
constexpr named_item BUTTON_NAMES[] = {
    {"level_1", ITEM_LEVEL_1},   {"level_2", ITEM_LEVEL_2},           {"level_3", ITEM_LEVEL_3},
    {"new_game", ITEM_NEW_GAME}, {"instructions", ITEM_INSTRUCTIONS}, {"quit", ITEM_QUIT},
};

static void print_all()
{
  for (const named_item &b : BUTTON_NAMES) {
    window_point p = button_centre(b.item);
    std::printf("button %s %d %d\n", b.name, p.x, p.y);
  }
  for (const data_file &f : DATA_FILES)
    std::printf("data_file %s\n", f.name);
}

static bool print_button(const char *name)
{
  for (const named_item &b : BUTTON_NAMES) {
    if (std::strcmp(b.name, name) == 0) {
      window_point p = button_centre(b.item);
      std::printf("%d %d\n", p.x, p.y);
      return true;
    }
  }
  std::fprintf(stderr, "ukladanka_facts: no button is called %s\n", name);
  return false;
}

int main(int argc, char **argv)
{
  if (argc == 1) {
    print_all();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "button") == 0)
    return print_button(argv[2]) ? 0 : 1;
  if (argc == 2 && std::strcmp(argv[1], "data_files") == 0) {
    for (const data_file &f : DATA_FILES)
      std::printf("%s\n", f.name);
    return 0;
  }
  std::fprintf(stderr, "usage: ukladanka_facts [button NAME | data_files]\n");
  return 2;
}
