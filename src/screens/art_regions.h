// Where everything lies on the art sheet (cgr.png) and the insertion strip (ost.png),
// and where the game copies it to. The data files and the code meet only here.
#pragma once

// The backdrop is the sheet's top 480 x 350, shown 13 rows down, below the progress strip.
constexpr int BACKDROP_W = 480;
constexpr int BACKDROP_H = 350;
constexpr int BACKDROP_Y = 13;  // window y of sheet row 0

// Clean top of the side panel, restored when the level changes (backdrop pixels).
constexpr int PANEL_TOP_W = 130;
constexpr int PANEL_TOP_H = 93;
// The clean panel top kept in panel_save for the hover highlights: the panel's whole width,
// window rows 0 to 109, with the level's mark and caption but before the thumbnail.
constexpr int PANEL_SAVE_W = PANEL_TOP_W;
constexpr int PANEL_SAVE_H = 110;

// The progress bar's track, corners included: the inside of the frame the board screen draws
// above the backdrop, filled in every frame.
constexpr int TRACK_LEFT = 200;
constexpr int TRACK_RIGHT = 450;
constexpr int TRACK_TOP = 6;
constexpr int TRACK_BOTTOM = 8;

// Ground under the move count: sheet (22, 208), window (22, 221).
constexpr int COUNTER_X = 22;
constexpr int COUNTER_SHEET_Y = 208;
constexpr int COUNTER_Y = 221;
constexpr int COUNTER_W = 104;
constexpr int COUNTER_H = 28;
// The count on that ground: centred on x 75 with its top at y 224; its shadow lies one pixel
// right of and below it. The backdrop draws the count's slot around where its digits land.
constexpr int COUNT_X = 75;
constexpr int COUNT_Y = 224;

// The three menu entries in their plain look: sheet (0, 235), window (0, 248).
constexpr int MENU_SHEET_Y = 235;
constexpr int MENU_Y = 248;
constexpr int MENU_W = 130;
constexpr int MENU_H = 100;

// Level marks: 30 x 30 at sheet (596 + 29 (L - 1), 0), shown at (30 + 29 (L - 1), 75), which
// is the square of level L's button in the backdrop.
constexpr int MARK_SHEET_X = 596;
constexpr int MARK_SHEET_Y = 0;
constexpr int MARK_STEP = 29;
constexpr int MARK_SIZE = 30;
constexpr int MARK_X = 30;
constexpr int MARK_Y = 75;

// Level captions: 45 x 15 at sheet (596, 117 + 14 L), shown at (52, 33).
constexpr int CAPTION_SHEET_X = 596;
constexpr int CAPTION_SHEET_Y0 = 117;
constexpr int CAPTION_STEP = 14;
constexpr int CAPTION_W = 45;
constexpr int CAPTION_H = 15;
constexpr int CAPTION_X = 52;
constexpr int CAPTION_Y = 33;

// Pattern thumbnails: 116 x 116 at sheet (481, 115 (L - 1)), shown at (16, 105).
constexpr int THUMB_SHEET_X = 481;
constexpr int THUMB_STEP = 115;
constexpr int THUMB_SIZE = 116;
constexpr int THUMB_X = 16;
constexpr int THUMB_Y = 105;

// Highlighted menu entries, 110 x 30: sheet (597, 31 m - 1), window (19, 218 + 31 m)
// for entry m = 1 (new game), 2 (instructions), 3 (quit). The window places are those of
// the entries in the backdrop.
constexpr int MENU_HI_SHEET_X = 597;
constexpr int MENU_HI_SHEET_Y = 30;  // entry 1's; MENU_HI_STEP further down per entry
constexpr int MENU_HI_X = 19;
constexpr int MENU_HI_Y = 249;
constexpr int MENU_HI_W = 110;
constexpr int MENU_HI_H = 30;
constexpr int MENU_HI_STEP = 31;

// Solved banner: sheet x 597..706, rows 178..286, rolled into the pattern window.
constexpr int BANNER_SHEET_X = 597;
constexpr int BANNER_SHEET_BOTTOM = 287;  // one past the banner's last row
constexpr int BANNER_W = 110;
constexpr int BANNER_H = 109;

// Pattern window inside the thumbnail, and the pulse frame one pixel around it.
constexpr int PATTERN_X = 19;
constexpr int PATTERN_Y = 108;
constexpr int PATTERN_SIZE = 110;
constexpr int PULSE_LEFT = 18;
constexpr int PULSE_TOP = 107;
constexpr int PULSE_RIGHT = 129;
constexpr int PULSE_BOTTOM = 218;

// Instructions panel pictures.
constexpr int EMBLEM_SHEET_X = 620;
constexpr int EMBLEM_SHEET_Y = 355;
constexpr int EMBLEM_W = 56;
constexpr int EMBLEM_H = 50;
constexpr int EMBLEM_X = 50;
constexpr int EMBLEM_Y = 10;
constexpr int HEADING_SHEET_X = 565;
constexpr int HEADING_SHEET_Y = 425;
constexpr int HEADING_W = 163;
constexpr int HEADING_H = 26;
constexpr int HEADING_X = 160;
constexpr int HEADING_Y = 25;

// Insertion strip: frame k of level L at (101 k, 101 (L - 1)), tile_size square; the
// generator draws INSERT_FRAMES of them, the last the whole tile.
constexpr int INSERT_FRAMES = 11;
constexpr int INSERT_STEP = 101;

// Smallest pictures that hold every region.
constexpr int ART_SHEET_MIN_W = 750;
constexpr int ART_SHEET_MIN_H = 522;
constexpr int INSERT_STRIP_MIN_W = INSERT_STEP * INSERT_FRAMES - 1;  // the last frame as wide as level 1's tile
constexpr int INSERT_STRIP_MIN_H = 262;
