// Every file the game reads from picture/, sound/ and music/: one table.
#pragma once
#include <cstdint>

enum PictureId : int32_t {
    NoPicture = -1,
    PictureIcon,
    PictureFadein,
    PictureFadeout,
    PictureNumber,
    PictureStock,
    PictureWindow,
    PicturePause1,
    PicturePause2,
    PictureAlphabet,
    PictureType,
    PictureShot,
    PictureLaser1,
    PictureLaser2,
    PictureLaser3,
    PictureWeak,
    PictureBit,
    PictureBarrier,
    PictureBomb1,
    PictureBomb2,
    PictureSelfbomb,
    PictureScroll,
    PictureItem,
    PictureWarning,
    PictureBullet,
    PictureEnemys,
    PictureEnemym,
    PictureEnemyl,
    PictureBosshp,
    PictureExplosions,
    PictureExplosionm,
    PictureExplosionl,
    PictureExpbroken,
    PictureExplosiontile,
    PictureXerant,
    PictureXparts,
    PictureOctrooper1,
    PictureOctrooper2,
    PictureFemine1,
    PictureFemine2,
    PictureKakkaMain,
    PictureKakkaParts,
    PictureSurprise,
    PictureReileta,
    PictureBreakDraft1,
    PictureBreakDraft2,
    PictureProtoBeat1,
    PictureProtoBeat2,
    PictureFace,
    PictureHint,
    PictureTalk,
    PictureMenuicon,
    PictureMenutile,
    PictureMenutype,
    PictureFaceb,
    PictureStageselecttile,
    PictureSimtype,
    PictureStageselect,
    PicturePlayerSelectArrow,
    PicturePlayerSelectStrong,
    PicturePlayerSelect,
    PictureClear4,
    PictureResult,
    PictureClear,
    PictureStageClear1,
    PictureStageClear2,
    PictureStageClear3,
    PictureRankingtile,
    PictureOptionicon,
    PictureOptiontile,
    PictureOptionring,
    PictureDictionarytile,
    PictureDictionarydata,
    PictureCount,
};

enum class AssetKind { Picture, Sound, Song };

struct AssetEntry {
    AssetKind kind;
    const char* file;      // relative to the runtime folder, e.g. "picture/bullet.png"
    int32_t count;         // tiles; 0 for a picture loaded whole, a sound or a song
    int32_t columns, rows;
    int32_t tileW, tileH;  // for a picture loaded whole: its width and height
    const char* shows;     // what it shows or plays
    PictureId picture = NoPicture;  // how the game names a picture
};

extern const AssetEntry AssetManifest[];
extern const int32_t AssetManifestCount;

// The row of a picture; every PictureId has exactly one.
const AssetEntry& PictureEntry(PictureId picture);
