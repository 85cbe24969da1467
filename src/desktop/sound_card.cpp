// The sound card as the game meets it.
#include "desktop/sound_card.h"

#include <alsa/asoundlib.h>
#include <allegro.h>

#include <cstdio>

// ALSA hands every error of its own to this routine instead of printing it.
static void drop_alsa_error(const char *, int, const char *, int, const char *, ...) {}

void quiet_sound_library()
{
  snd_lib_error_set_handler(drop_alsa_error);
}

void report_missing_sound_card()
{
  if (!digi_driver || digi_driver->id == DIGI_NONE)
    std::fprintf(stderr, "ukladanka: no sound card found, playing without sound\n");
}
