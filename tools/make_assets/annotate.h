// Pictures for developers: the art sheet and the insertion strip enlarged with every region
// outlined and named, and a mock of the whole game screen built from the data files.
#pragma once

// Reads the data files from asset_dir and writes art_sheet_map.png, insert_strip_map.png
// and screen_mock.png into out_dir. False if a data file is missing or a save failed.
bool write_annotations(const char *asset_dir, const char *out_dir);
