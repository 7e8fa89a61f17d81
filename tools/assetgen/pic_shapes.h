// Shapes that several pictures share: the player ships, every enemy and boss figure, the portraits.
// Each draws centred on the origin in its own picture's pixels, so a caller scales it for icons and
// thumbnails.
#pragma once
#include <cairo.h>

#include <cstdint>

#include "tools/assetgen/pic_draw.h"

// The player ship pointing up, about 30 px long: type 0 A-TYPE, 1 B-TYPE; bank 0 level, 1 right, -1 left.
// dim draws it unlit (greyed, for the unselected ship).
void DrawPlayerShip(cairo_t* cr, int32_t type, int32_t bank, bool dim);
Rgb ShipColor(int32_t type);
// A round bomb with a fuse spark and a "B", for the stock icon and the bomb item.
void DrawBombIcon(cairo_t* cr, double cx, double cy, double r);

// Enemy tiles by set ('S' 32 x 32, 'M' 80 x 64, 'L' 120 x 120) and number, as the enemy pictures hold them.
void DrawEnemyTile(cairo_t* cr, char set, int32_t tile);

// Boss pictures by file stem ("xerant", "xparts", "kakka_parts", ...) and tile (0 for a whole picture).
void DrawBossPiece(cairo_t* cr, const char* stem, int32_t tile);
// A whole boss as the dictionary shows it, fitted into a square of `size` px.
void DrawBossFigure(cairo_t* cr, int32_t boss, double size);

// Portraits. Speakers: the call order of the face picture (see pic_talk.cpp); expression 0 is the
// speaker's usual face, higher numbers further moods.
enum class Speaker {
    Pell,
    Orin,
    Novice,
    Middle,
    Commander,
    SurpriseOfficer,
    TyrantGeneral,
    ReiletaGeneral,
    ReiletaAi,
    TestPilot,
    BreakDraftPilot,
    DamagedRecord,
    Deserter,
    Trainee,
    DummySystem,
};
enum class Mood { Calm, Smile, Angry, Surprised, Sad, Serious, Shout, Smirk, Worried };
// A portrait filling the square 0..size (background panel included).
void DrawPortrait(cairo_t* cr, Speaker who, Mood mood, double size);
