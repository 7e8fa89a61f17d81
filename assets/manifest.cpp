// Every file the game reads from picture/, sound/ and music/, with its geometry and what it holds.
#include "assets/manifest.h"

namespace {
// These one-letter aliases keep each row of the table on one line. P also marks the rows that
// PictureEntry searches: it compares a row's kind against P before it looks at the row's picture
// id, so sound and song rows are never returned for a picture.
constexpr AssetKind P = AssetKind::Picture;
// Sound rows leave count, columns, rows and both tile sizes at zero, as the header asks of a
// sound. They give no ninth value, so their picture member takes its default, NoPicture. The 26
// rows each name a different file.
constexpr AssetKind S = AssetKind::Sound;
// Song rows are built the same way as sound rows: zero geometry and NoPicture by default. The
// "song N" in each description runs from 1 to 14 in row order, so a row inserted between them
// would put a description out of step with its place.
constexpr AssetKind M = AssetKind::Song;
}  // namespace

// Each row fills kind, file, count, columns, rows, tileW, tileH and shows in member order. Only
// picture rows add a ninth value, the PictureId. In every tiled row, count equals columns times
// rows: bullet.png has 8 columns and 10 rows, so 80 tiles of 16 by 16, a grid of 128 by 160
// pixels. A picture loaded whole has count 0, one column and one row, and tileW and tileH give its
// full size. A new row should keep both rules.
const AssetEntry AssetManifest[] = {
    // Sound effects: short 16-bit PCM WAV files, one per distinct file name of the sound table.
    {S, "sound/kachi05.wav", 0, 0, 0, 0, 0, "cursor move on the menus and the pause menu: a short, soft click"},
    {S, "sound/pi32.wav", 0, 0, 0, 0, 0, "menu beep of the ranking, dictionary, options, name entry, player and mission select; also the talk window's closing beep: a short soft pi"},
    {S, "sound/gun08.wav", 0, 0, 0, 0, 0, "decision on the menus and screens, quitting in the pause menu: a firm confirming click-shot"},
    {S, "sound/kachi42.wav", 0, 0, 0, 0, 0, "opening and resuming the pause, menu moves of several screens: a crisp mechanical click"},
    {S, "sound/power32.wav", 0, 0, 0, 0, 0, "an extra life: a bright rising power-up arpeggio"},
    {S, "sound/power22.wav", 0, 0, 0, 0, 0, "the bomb item picked up: a short rising power-up chirp"},
    {S, "sound/tm2_shoot000.wav", 0, 0, 0, 0, 0, "the ship's shot volley: a light, very short zap that bears repeating every few frames"},
    {S, "sound/mecha30.wav", 0, 0, 0, 0, 0, "the laser firing (restarted every 21 frames): a humming energy beam about 0.35 s"},
    {S, "sound/eco01.wav", 0, 0, 0, 0, 0, "a bomb starts: a deep whoosh with echo"},
    {S, "sound/bom32.wav", 0, 0, 0, 0, 0, "the bomb's explosions near its end: a booming blast"},
    {S, "sound/biri01.wav", 0, 0, 0, 0, 0, "the talk window's call: an electric crackle"},
    {S, "sound/cursor26.wav", 0, 0, 0, 0, 0, "the talk window's call: a radio call chime"},
    {S, "sound/tm2_bom000.wav", 0, 0, 0, 0, 0, "explosion of a small enemy: a short light pop"},
    {S, "sound/bom06.wav", 0, 0, 0, 0, 0, "explosion: a medium blast"},
    {S, "sound/bom33.wav", 0, 0, 0, 0, 0, "explosion: a large heavy blast"},
    {S, "sound/crash26.wav", 0, 0, 0, 0, 0, "explosion: a crashing metallic burst (large wrecks)"},
    {S, "sound/mecha07.wav", 0, 0, 0, 0, 0, "the player ship destroyed: a harsh breaking explosion with falling pitch"},
    {S, "sound/mecha05.wav", 0, 0, 0, 0, 0, "the boss warning's beep: an urgent alarm beep"},
    {S, "sound/coin07.wav", 0, 0, 0, 0, 0, "the result screen's tally: a bright coin ting"},
    {S, "sound/mizu06.wav", 0, 0, 0, 0, 0, "a boss's attack and stage-script events: a watery splash-bubble"},
    {S, "sound/beep14.wav", 0, 0, 0, 0, 0, "mission 12's broken condition, a boss's attack: an electronic error beep"},
    {S, "sound/bom00.wav", 0, 0, 0, 0, 0, "explosion: the biggest blast, with two after-blasts (boss deaths)"},
    {S, "sound/rain01.wav", 0, 0, 0, 0, 0, "a boss's acid rain: a hissing rain patter"},
    {S, "sound/don21.wav", 0, 0, 0, 0, 0, "a boss's attack: a heavy thud"},
    {S, "sound/burst00.wav", 0, 0, 0, 0, 0, "the last bosses' attacks: a sharp energy burst"},
    {S, "sound/freeze04.wav", 0, 0, 0, 0, 0, "the last bosses' attacks: an icy crystalline shimmer sweep"},

    // Songs: General MIDI Standard MIDI Files, registered under ids 1 to 14.
    {M, "music/event11_n31.mid", 0, 0, 0, 0, 0, "song 1, mission select: calm, focused briefing-room theme (loops)"},
    {M, "music/sol_fanfare009.mid", 0, 0, 0, 0, 0, "song 2, result screen after a mission: victory fanfare, then a calm section while the screen waits (loops)"},
    {M, "music/sol_fanfare007.mid", 0, 0, 0, 0, 0, "song 3, result screen after a SUB GAME stage: triumphant fanfare, different from song 2, then a calm section (loops)"},
    {M, "music/trailblazer.mid", 0, 0, 0, 0, 0, "song 4, NOVICE missions 1 to 8: driving, optimistic stage theme (loops)"},
    {M, "music/sol_battle062.mid", 0, 0, 0, 0, 0, "song 5, boss entry in missions 15 and 16 and the SUB GAME stages: intense boss battle theme (loops)"},
    {M, "music/teardrop.mid", 0, 0, 0, 0, 0, "song 6, MIDDLE missions 9 to 16: tense, melancholic driving stage theme (loops)"},
    {M, "music/eastyle.mid", 0, 0, 0, 0, 0, "song 7, ADVANCED missions 17 to 24: fast stage theme with an eastern flavour, shakuhachi and koto over taiko (loops)"},
    {M, "music/seablinker.mid", 0, 0, 0, 0, 0, "song 8, dictionary: calm, relaxed reference-library theme (loops)"},
    {M, "music/sol_battle053.mid", 0, 0, 0, 0, 0, "song 9, the final boss: the most intense, dramatic battle theme (loops)"},
    {M, "music/dancein.mid", 0, 0, 0, 0, 0, "song 10, player select: upbeat, light ship-choosing theme (loops)"},
    {M, "music/event20_v20.mid", 0, 0, 0, 0, 0, "song 11, name entry: proud, reflective high-score theme (loops)"},
    {M, "music/noblemadness.mid", 0, 0, 0, 0, 0, "song 12, SUB GAME stages 25 and 28: driving, grand stage theme (loops)"},
    {M, "music/chasethedragon.mid", 0, 0, 0, 0, 0, "song 13, SUB GAME stages 26 and 29: fast pursuit stage theme (loops)"},
    {M, "music/lightningdeity.mid", 0, 0, 0, 0, 0, "song 14, SUB GAME stages 27 and 30: electric, climactic stage theme (loops)"},

    // Pictures: Core and HUD
    {P, "picture/icon.png", 0, 1, 1, 64, 64, "the window icon: the A-TYPE trainer in a glowing ring on a dark grid disc", PictureIcon},
    {P, "picture/fadein.png", 0, 1, 1, 544, 16, "wipe-in band: one row of the screen cover, opaque dark grid on the left fading out with a luminous edge on the right (it slides left to uncover the screen)", PictureFadein},
    {P, "picture/fadeout.png", 0, 1, 1, 544, 16, "wipe-out band: the mirror of the wipe-in, luminous edge on the left (it slides in from the right to cover the screen)", PictureFadeout},
    {P, "picture/number.png", 12, 12, 1, 8, 16, "HUD digits: 0 to 9, 10 a dash, 11 the percent sign", PictureNumber},
    {P, "picture/stock.png", 3, 3, 1, 16, 16, "stock icons: 0 a bomb, 1 an A-TYPE life, 2 a B-TYPE life", PictureStock},
    {P, "picture/window.png", 0, 1, 1, 112, 240, "the frame right of the field (screen x 416 to 640): SCORE and STAGE captions, LIFE and BOMB rows, a radio monitor where the talk window's face appears", PictureWindow},
    {P, "picture/pause1.png", 7, 1, 7, 96, 16, "pause menu: 0 RESUME, 1 QUIT, 2 PAUSE caption, 3 CONTINUE, 4 CONTINUE? caption, 5 MESSAGE WAIT caption, 6 the MESSAGE WAIT hint PRESS PAUSE (the PAUSE key resumes)", PicturePause1},
    {P, "picture/pause2.png", 0, 1, 1, 16, 16, "the dimming overlay tile of the pause: dark scan lines", PicturePause2},
    {P, "picture/alphabet.png", 60, 20, 3, 8, 16, "glyph font: A to Z, 0 to 9, & % + - ! ? ^ yen @ [ ; : ] , . / backslash a l _ bar, two unused tiles, space", PictureAlphabet},

    // Pictures: Ship
    {P, "picture/type.png", 18, 6, 3, 32, 32, "player ships: 0 to 2 A-TYPE (level, banking right, banking left), 3 to 5 B-TYPE the same; 6 to 11 B-TYPE engine glow (two frames per bank), 12 to 17 A-TYPE engine glow (two frames per bank)", PictureType},
    {P, "picture/shot.png", 3, 3, 1, 32, 32, "player shots: 0 straight, 1 angled right (B-TYPE right stream), 2 angled left", PictureShot},
    {P, "picture/laser1.png", 10, 5, 2, 32, 16, "laser beam segments: 0 to 4 A-TYPE wave phases, 5 to 9 B-TYPE", PictureLaser1},
    {P, "picture/laser2.png", 4, 2, 2, 48, 32, "laser muzzle flare: 0 and 1 A-TYPE, 2 and 3 B-TYPE", PictureLaser2},
    {P, "picture/laser3.png", 4, 2, 2, 48, 16, "laser head: 0 and 1 A-TYPE, 2 and 3 B-TYPE", PictureLaser3},
    {P, "picture/weak.png", 16, 8, 2, 6, 6, "the ship's glowing hit point: 0 to 7 B-TYPE pulse, 8 to 15 A-TYPE pulse", PictureWeak},
    {P, "picture/bit.png", 6, 6, 1, 16, 16, "options: 0 and 1 A-TYPE, 2 and 3 B-TYPE left, 4 and 5 B-TYPE right", PictureBit},
    {P, "picture/barrier.png", 6, 3, 2, 40, 40, "invincibility barrier: 0 and 1 the shield ring's two frames, 2 the soft bubble, 3 to 5 the flash at each pulse", PictureBarrier},
    {P, "picture/bomb1.png", 5, 5, 1, 48, 48, "bomb: 0 to 3 the comet head and its fading trail, 4 the sweeping blast row", PictureBomb1},
    {P, "picture/bomb2.png", 8, 4, 2, 30, 30, "bomb blast fronts: 8 frames of a burst cell, from flash to fade", PictureBomb2},
    {P, "picture/selfbomb.png", 6, 6, 1, 48, 48, "the player ship's explosion, 6 frames", PictureSelfbomb},

    // Pictures: Field
    {P, "picture/scroll.png", 70, 10, 7, 16, 16, "ground tiles of the 24 background layouts: grid floors, runways, roads, walls, hangar rows, water, city blocks, space, the facility's catwalk over its floor", PictureScroll},
    {P, "picture/item.png", 6, 3, 2, 32, 32, "power-up item: 0 to 2 the bomb item (B capsule), 3 to 5 the extend item (1UP capsule)", PictureItem},
    {P, "picture/warning.png", 8, 4, 2, 16, 8, "boss warning: 0 frame line, 2 band fill, 3 stripe, 4 scan line, 5 to 7 the WARNING banner in three pieces (drawn at scale 8); 1 unused", PictureWarning},
    {P, "picture/bullet.png", 80, 8, 10, 16, 16, "enemy bullets: 0 to 25 graphics 0 to 12 in two frames, 26 to 31 three erase animations, 32 to 79 graphics 13 to 18 in eight headings each (0 to 56 of a quarter turn)", PictureBullet},
    {P, "picture/enemys.png", 120, 10, 12, 32, 32, "small enemy tiles S0 to S119: satellites, fighters, tanks and turrets in eight directions, helicopters, rotors, barrels, seeds, orbs, prototypes", PictureEnemys},
    {P, "picture/enemym.png", 45, 5, 9, 80, 64, "medium enemy tiles M0 to M44: Raster, Multiplane, Ark vehicles, Freight Edda, space-jumpers, blocks, seeds, pointers, Station turret, Alsea Focal, Side Giraffe, Bunker, Vector, Gatling Laser, Laser Artillery, Imperial Order", PictureEnemym},
    {P, "picture/enemyl.png", 8, 4, 2, 120, 120, "large enemy tiles: 0 and 1 Long Long Angela halves, 2 and 3 Station, 4 Ferm Orca, 5 its second form, 6 Dogaku, 7 Dogaku pod", PictureEnemyl},
    {P, "picture/bosshp.png", 5, 5, 1, 16, 8, "boss HP bar: 0 left cap, 1 frame, 2 right cap, 3 the filling, 4 the empty track", PictureBosshp},
    {P, "picture/explosions.png", 6, 6, 1, 48, 48, "small explosion, 6 frames", PictureExplosions},
    {P, "picture/explosionm.png", 7, 7, 1, 112, 80, "medium explosion, 7 frames", PictureExplosionm},
    {P, "picture/explosionl.png", 10, 5, 2, 240, 160, "large explosion, 10 frames", PictureExplosionl},
    {P, "picture/expbroken.png", 25, 5, 5, 120, 120, "wrecks: 0 and 1 Long Long Angela, 2 and 3 Station, 4 Tyrant Zero, 5 Octroopers tank, 6 to 8 its kite (level, tilting right, tilting left), 9 Dogaku, 10 and 11 Fatal Femine, 12 Kakka Goddess, 13 Surprise, 14 Proto Beat in its bee form, 15, 16, 20, 21 Reileta quarters, 17 and 18 Break Draft halves; 19, 22 to 24 unused", PictureExpbroken},
    {P, "picture/explosiontile.png", 0, 1, 1, 16, 16, "the flash tile spread over the whole field by the big boss deaths", PictureExplosiontile},

    // Pictures: Bosses
    {P, "picture/xerant.png", 0, 1, 1, 112, 96, "Tyrant Zero, the giant space-jumper: the main body", PictureXerant},
    {P, "picture/xparts.png", 6, 3, 2, 64, 64, "Tyrant Zero parts: 0 to 2 the arm (at rest, swinging out, swinging in), 3 to 5 the side piece (at rest, two swing frames)", PictureXparts},
    {P, "picture/octrooper1.png", 6, 3, 2, 80, 48, "Octroopers kite: 0 the wing, 1 the wing pulled up, 2 the tail at rest, 3 tail flying, 4 tail trailing left behind the kite leaning right, 5 tail trailing right behind the kite leaning left", PictureOctrooper1},
    {P, "picture/octrooper2.png", 2, 2, 1, 96, 80, "Octroopers towing tank, two track frames", PictureOctrooper2},
    {P, "picture/femine1.png", 0, 1, 1, 128, 80, "Fatal Femine, the main body", PictureFemine1},
    {P, "picture/femine2.png", 2, 2, 1, 48, 80, "Fatal Femine gun pod: 0 closed, 1 open and firing", PictureFemine2},
    {P, "picture/kakka_main.png", 0, 1, 1, 160, 128, "Kakka Goddess, the winged main frame behind the figure", PictureKakkaMain},
    {P, "picture/kakka_parts.png", 16, 4, 4, 96, 96, "Kakka Goddess parts: 0 and 1 the right lower wing (two poses), 2 and 3 the left; 4 and 5 the right arm (lowered, bent), 6 and 7 the left; 8 and 9 the upper wings (right, left); 10 and 11 the head (first and second form); 12 the torso; 13 the skirt; 14 and 15 the arms raised to fire (right, left)", PictureKakkaParts},
    {P, "picture/surprise.png", 0, 1, 1, 128, 128, "Surprise, the four-rotor aerial battery (the rotors are drawn under it)", PictureSurprise},
    {P, "picture/reileta.png", 2, 2, 1, 176, 208, "Reileta, the land battleship: 0 at rest, 1 with its guns flashing", PictureReileta},
    {P, "picture/breakDraft1.png", 2, 2, 1, 240, 104, "Break Draft's base, the anchor platform, two light frames", PictureBreakDraft1},
    {P, "picture/breakDraft2.png", 0, 1, 1, 160, 96, "Break Draft, the chained local-defence craft", PictureBreakDraft2},
    {P, "picture/protoBeat1.png", 8, 4, 2, 128, 128, "Proto Beat: 0 unused, 1 fighter form, 2 bee form thorax, 3 bee stinger glow, 4 bee abdomen, 5 and 6 the left and right bee wings, 7 wing shimmer", PictureProtoBeat1},
    {P, "picture/protoBeat2.png", 4, 4, 1, 48, 48, "Proto Beat pods by heading: 0 facing left, 1 facing down, 2 facing up, 3 facing right", PictureProtoBeat2},

    // Pictures: Talk
    {P, "picture/face.png", 48, 8, 6, 48, 48, "faces: 0 and 1 call icon, 2 shutter bar, 3 face frame, 4 to 7 Pell (A-Type operator), 8 to 11 Orin (B-Type operator), 12 to 15 NOVICE instructor, 16 to 19 MIDDLE instructor, 20 to 23 the commander, 24 and 25 Surprise's officer, 26 and 27 Tyrant Zero's general, 28 and 29 Reileta's general, 30 and 31 Reileta's AI, 32 and 33 the Octroopers test pilot, 34 and 35 Break Draft's pilot, 36 Proto Beat's damaged record, 37 and 38 the deserter of Fatal Femine, 42 the pilot trainee, 43 the DEMO PLAY dummy system, 44 and 45 noise; 39 to 41, 46 and 47 unused", PictureFace},
    {P, "picture/hint.png", 40, 5, 8, 112, 80, "hint pictures: 0 move, 1 SHOT key, 2 LASER key, 3 the laser slows the ship, 4 BOMB key, 5 PAUSE key, 6 shots for small enemies, 7 the laser is strong but narrow, 8 ground units, 9 B-TYPE spread, 10 small moves, 11 wait at the side, 12 the shot streams of both ships, 13 the laser stops at the first enemy, 14 RAS score factor, 15 the hit point, 16 grazing, 17 fan volleys, 18 odd fans: step aside, 19 even fans: stay, 20 fans mixed, 21 fixed-direction fans, 22 A-TYPE and B-TYPE, 23 B-TYPE laser, 24 cutback dash, 25 streams that follow, 26 100% kills, 27 aimed fans, 28 revenge bullets, 29 leading a winder, 30 no rush (lead slowly, take time to earn), 31 sealing bullets, 32 aura shooting, 33 the laser cancels enemy lasers, 34 splitting bullets, 35 curving bullets, 36 homing bullets; 37 to 39 unused", PictureHint},
    {P, "picture/talk.png", 0, 1, 1, 112, 96, "the talk window's text panel (screen x 416 to 640, y 160 to 352)", PictureTalk},

    // Pictures: Screens
    {P, "picture/menuicon.png", 15, 3, 5, 72, 24, "main menu: 0 to 5 items MISSION, SUB GAME, RANKING, DICTIONARY, OPTION, EXIT; 6 to 8 the title in three parts, 9 to 11 its flicker frame; 13 the emblem, 14 its flicker frame; 12 unused", PictureMenuicon},
    {P, "picture/menutile.png", 6, 6, 1, 16, 16, "menu ground: 0 background, 2 to 4 the moving pattern, 5 the bottom border; 1 unused", PictureMenutile},
    {P, "picture/menutype.png", 6, 3, 2, 128, 128, "the two ships large: 0 to 2 A-TYPE (lit, two flicker frames), 3 to 5 B-TYPE (lit, two flicker frames)", PictureMenutype},
    {P, "picture/faceb.png", 21, 7, 3, 128, 128, "briefing portraits: 0 to 5 NOVICE instructor, 7 to 13 the commander, 14 to 18 MIDDLE instructor; 6, 19, 20 unused", PictureFaceb},
    {P, "picture/stageselecttile.png", 24, 8, 3, 16, 16, "mission select: 0 to 2 cursor caps and fill, 3 and 4 level arrows, 5 and 6 ship arrows, 7 window fill, 8 to 11 window edges (left, right, top, bottom), 12 clear mark, 13 to 21 background patterns (three per level), 22 next-page marker; 23 unused", PictureStageselecttile},
    {P, "picture/simtype.png", 4, 4, 1, 32, 32, "ship icons: 0 A-TYPE lit, 1 B-TYPE lit, 2 A-TYPE unlit, 3 B-TYPE unlit", PictureSimtype},
    {P, "picture/stageselect.png", 0, 1, 1, 320, 240, "the mission select frame with its captions: MISSION SELECT, LEVEL, LEVEL INTRODUCTION, MESSAGE WAIT, BEST, RETURN, and translucent panels behind the rows", PictureStageselect},
    {P, "picture/playerSelectArrow.png", 2, 2, 1, 32, 32, "player select arrow: 0 pointing at A-TYPE (left), 1 at B-TYPE (right)", PicturePlayerSelectArrow},
    {P, "picture/playerSelectStrong.png", 2, 1, 2, 96, 48, "special ship banner SPECIAL, two frames", PicturePlayerSelectStrong},
    {P, "picture/playerSelect.png", 0, 1, 1, 320, 240, "the player select frame: SUB GAME / SELECT YOUR SHIP captions, A-TYPE and B-TYPE labels, the operator's text panel", PicturePlayerSelect},
    {P, "picture/clear4.png", 0, 1, 1, 320, 240, "the ending picture: the trainer flying into a dawn over the simulator grid, text panel below", PictureClear4},
    {P, "picture/result.png", 25, 5, 5, 16, 16, "result: 0 panel fill, 1 to 4 border pieces (line at left, right, top, bottom), 5 to 24 the MISSION CLEAR block (two staggered 5 x 2 halves)", PictureResult},
    {P, "picture/clear.png", 3, 3, 1, 128, 128, "mission level medals: 0 NOVICE, 1 MIDDLE, 2 ADVANCED", PictureClear},
    {P, "picture/stageClear1.png", 0, 1, 1, 640, 480, "SUB GAME STAGE 1 CLEAR", PictureStageClear1},
    {P, "picture/stageClear2.png", 0, 1, 1, 640, 480, "SUB GAME STAGE 2 CLEAR", PictureStageClear2},
    {P, "picture/stageClear3.png", 0, 1, 1, 640, 480, "SUB GAME STAGE 3 CLEAR", PictureStageClear3},
    {P, "picture/rankingtile.png", 6, 6, 1, 16, 16, "ranking and name entry: 0 background, 1 to 3 border pieces (column, row, column), 4 the cursor; 5 unused", PictureRankingtile},
    {P, "picture/optionicon.png", 12, 3, 4, 72, 24, "options: 0 cursor frame, 1 column background, 2 KEY CONFIG, 3 PAD CONFIG, 4 DEFAULT, 5 WINDOW, 6 FULL SCREEN, 7 RETURN, 8 ERASE DATA, 9 TEXT SMOOTH, 10 TEXT PLAIN; 11 unused", PictureOptionicon},
    {P, "picture/optiontile.png", 14, 7, 2, 16, 16, "options: 0 background, 1 to 4 lines, 5 row mark, 6 decoration dot, 7 to 11 box pieces (fill, left, right, top, bottom), 12 right arrow, 13 left arrow", PictureOptiontile},
    {P, "picture/optionring.png", 0, 1, 1, 80, 80, "options decoration: a glowing gauge ring", PictureOptionring},
    {P, "picture/dictionarytile.png", 16, 8, 2, 16, 16, "dictionary: 0 fill, 1 side, 2 border row, 3 to 6 corners, 7 to 9 RETURN MENU bar, 10 to 13 cell cursor (top, bottom, left, right), 14 and 15 page arrows (left, right)", PictureDictionarytile},
    {P, "picture/dictionarydata.png", 80, 10, 8, 48, 48, "dictionary thumbnails: 0 to 65 the entries, 66 to 75 empty cells, 76 and 77 locked cell phases, 78 the lock mark", PictureDictionarydata},
};

// The header declares AssetManifest with no size, so other files cannot apply sizeof to it; this
// constant carries the length out instead. It is worked out from the initializer when compiled, so
// adding or removing a row updates it without a hand edit. With 26 sounds, 14 songs and 72
// pictures it is 112, and it bounds the scan in PictureEntry.
const int32_t AssetManifestCount = static_cast<int32_t>(sizeof(AssetManifest) / sizeof(AssetManifest[0]));

// Gets its result by scanning the whole table in order, so a lookup costs up to 112 row checks. It
// should not be called in a tight loop where the result could be kept instead. The picture rows
// happen to follow PictureId order, but the search matches on the id itself and does not depend on
// that order. An id no picture row carries, such as PictureCount or NoPicture, falls through to
// NoRow.
const AssetEntry& PictureEntry(PictureId picture) {
    // NoRow is static so that the reference returned for an unknown id still refers to a live
    // object after the function returns; a plain local would leave the caller holding a dangling
    // reference. Its count and geometry are all zero and its picture is NoPicture, so a caller can
    // tell it apart from a real row by its picture field.
    static constexpr AssetEntry NoRow = {P, "", 0, 0, 0, 0, 0, "", NoPicture};
    // The loop runs from the first row to AssetManifestCount minus one and stops at the first
    // match. If two picture rows ever carried the same id, the earlier one would win and the later
    // one would never be returned.
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        // The kind test comes first because sound and song rows also hold a picture value, the
        // default NoPicture. Without it, a lookup of NoPicture would return the first sound row.
        // With it, that lookup skips every row and ends at NoRow.
        if (AssetManifest[i].kind == P && AssetManifest[i].picture == picture) return AssetManifest[i];
    }
    // This is reached only when no picture row carries the requested id. Callers get the shared
    // NoRow object rather than an error, so a missing picture shows up as zero geometry rather
    // than a failed call.
    return NoRow;
}
