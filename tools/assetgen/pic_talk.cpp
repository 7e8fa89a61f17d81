// Talk pictures: the portraits of every speaker (small faces and large briefing faces), the hint
// pictures and the talk window's panel.
#include <cmath>
#include <cstring>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

// The hair style picks the shapes BackHair and FrontHair draw. Short has no case in BackHair, and
// in FrontHair every style except CrewCut and Slicked falls to the shared fringe.
enum class HairStyle { Short, TwinTails, Long, Ponytail, CrewCut, Slicked, Wild, Bob };
// Gear draws every headgear except None. DrawPortrait also skips FrontHair for VisorHelmet,
// because that shell covers the brow line.
enum class Headgear { None, Headset, PeakedCap, FlightHelmet, VisorHelmet, Beret, Scope };

// Look holds everything that differs between the drawn human speakers. LookOf builds it, and the
// drawing helpers only read it.
struct Look {
    Rgb skin, hair, eye, outfit, accent;
    HairStyle hairStyle;
    Headgear headgear;
    bool female;
    // Body checks medals and Gear checks the other flags, each on its own, so any combination can
    // be set. Of these fields only female changes the face itself: jaw width, lid weight, lashes
    // and brow width.
    bool glasses, mustache, beard, eyepatch, scar, monocle, medals;
    double age;  // 0 young to 1 old: lines on the face
};

// These are shared skin tones. The default Look uses SkinLight, and a speaker case may override it
// with SkinWarm or SkinPale.
const Rgb SkinLight = Hex(0xf4d2b8);
const Rgb SkinWarm = Hex(0xe0b090);
const Rgb SkinPale = Hex(0xf0dcd0);

// LookOf starts from one default look and overrides only the fields a speaker needs. ReiletaAi,
// DummySystem, DamagedRecord and any other unlisted speaker fall to default and keep the base look
// unchanged.
Look LookOf(Speaker who) {
    // The initializer follows Look's member order: five colours, hair style, headgear, female,
    // then seven feature flags, then age. Adding a member to Look shifts every value after it. The
    // default is male, bare-headed and short-haired with age 0.2, and its accent pal::Cyan still
    // colours the backdrop and frame for speakers that have no case below.
    Look l{SkinLight, Hex(0x303040), Hex(0x3080c0), Hex(0x203050), pal::Cyan, HairStyle::Short, Headgear::None,
           false, false, false, false, false, false, false, false, 0.2};
    switch (who) {
        case Speaker::Pell:
            l.hair = Hex(0xff8a50);
            l.eye = Hex(0x30b070);
            l.outfit = Hex(0x1c5a7a);
            l.accent = pal::Cyan;
            l.hairStyle = HairStyle::TwinTails;
            l.headgear = Headgear::Headset;
            l.female = true;
            l.age = 0;
            break;
        case Speaker::Orin:
            l.skin = SkinPale;
            l.hair = Hex(0x28305a);
            l.eye = Hex(0x8060d0);
            l.outfit = Hex(0x3a2a66);
            l.accent = pal::Violet;
            l.hairStyle = HairStyle::Long;
            l.headgear = Headgear::Headset;
            l.female = true;
            l.glasses = true;
            l.age = 0;
            break;
        case Speaker::Novice:
            l.hair = Hex(0xa05a30);
            l.eye = Hex(0x6a4a20);
            l.outfit = Hex(0x2a5a3a);
            l.accent = Hex(0x70e070);
            l.hairStyle = HairStyle::Ponytail;
            l.headgear = Headgear::Beret;
            l.female = true;
            l.age = 0.2;
            break;
        case Speaker::Middle:
            l.skin = SkinWarm;
            l.hair = Hex(0x22242a);
            l.eye = Hex(0x404a50);
            l.outfit = Hex(0x3a3f4a);
            l.accent = Hex(0xff8a30);
            l.hairStyle = HairStyle::CrewCut;
            l.glasses = true;
            l.age = 0.5;
            break;
        case Speaker::Commander:
            l.hair = Hex(0xe0e0e8);
            l.eye = Hex(0x405060);
            l.outfit = Hex(0x1a2040);
            l.accent = Hex(0xff5050);
            l.hairStyle = HairStyle::Slicked;
            l.headgear = Headgear::PeakedCap;
            l.mustache = true;
            l.medals = true;
            l.age = 0.9;
            break;
        case Speaker::SurpriseOfficer:
            l.hair = Hex(0xe8d070);
            l.eye = Hex(0x50a0e0);
            l.outfit = Hex(0x5a1a2a);
            l.accent = Hex(0x70a8ff);
            l.hairStyle = HairStyle::Bob;
            l.monocle = true;
            l.age = 0.3;
            break;
        case Speaker::TyrantGeneral:
            l.skin = SkinWarm;
            l.hair = Hex(0x5a3020);
            l.eye = Hex(0x503020);
            l.outfit = Hex(0x1a3a2a);
            l.accent = Hex(0x40ff90);
            l.hairStyle = HairStyle::CrewCut;
            l.headgear = Headgear::PeakedCap;
            l.beard = true;
            l.eyepatch = true;
            l.medals = true;
            l.age = 0.7;
            break;
        case Speaker::ReiletaGeneral:
            l.skin = SkinPale;
            l.hair = Hex(0xd8dce8);
            l.eye = Hex(0xc03050);
            l.outfit = Hex(0x4a1020);
            l.accent = Hex(0xff4060);
            l.hairStyle = HairStyle::Long;
            l.headgear = Headgear::PeakedCap;
            l.female = true;
            l.medals = true;
            l.age = 0.3;
            break;
        case Speaker::TestPilot:
            // The Empire's test pilot, who flies for the data: bare-headed, sandy hair swept back, and
            // a sensor scope over one eye, not the trainee's helmet.
            l.skin = SkinWarm;
            l.hair = Hex(0xd8b060);
            l.eye = Hex(0x8a5a20);
            l.outfit = Hex(0x3a3a22);
            l.accent = Hex(0xffa030);
            l.hairStyle = HairStyle::Slicked;
            l.headgear = Headgear::Scope;
            l.age = 0.35;
            break;
        // BreakDraftPilot keeps the default hair colour and the Short style. Under a VisorHelmet
        // FrontHair is skipped, and BackHair draws nothing for Short, so neither shows here.
        // Glitched starts from this look as well.
        case Speaker::BreakDraftPilot:
            l.skin = SkinWarm;
            l.eye = Hex(0x2060a0);
            l.outfit = Hex(0x14304a);
            l.accent = Hex(0x40b0ff);
            l.headgear = Headgear::VisorHelmet;
            l.scar = true;
            l.age = 0.4;
            break;
        case Speaker::Deserter:
            l.skin = SkinPale;
            l.hair = Hex(0xd04080);
            l.eye = Hex(0xe0a020);
            l.outfit = Hex(0x2a1a30);
            l.accent = Hex(0xff60b8);
            l.hairStyle = HairStyle::Wild;
            l.female = true;
            l.scar = true;
            l.age = 0.2;
            break;
        case Speaker::Trainee:
            l.hair = Hex(0x3a2a20);
            l.eye = Hex(0x3a5a80);
            l.outfit = Hex(0x2a3a5a);
            l.accent = pal::Cyan;
            l.headgear = Headgear::FlightHelmet;
            l.age = 0;
            break;
        default:
            break;
    }
    return l;
}

// ---- Portraits -----------------------------------------------------------------------------------------
// Drawn in a 100 x 100 box: head centred at (50, 46).

void Backdrop(cairo_t* cr, Rgb accent) {
    // The backdrop is a gradient from a dark colour tinted 18% toward the accent at the top to a
    // darker colour at the bottom. A faint accent grid then follows, with nine lines each way at
    // 10 to 90.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 100);
    Rgb top = Mix(Hex(0x0a1428), accent, 0.18), bottom = Hex(0x040810);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, accent, 0.12);
    cairo_set_line_width(cr, 0.5);
    // All eighteen grid lines go into one path and are stroked once, so the crossings are not
    // painted twice at 0.12 alpha.
    for (double g = 10; g < 100; g += 10) {
        cairo_move_to(cr, g, 0);
        cairo_line_to(cr, g, 100);
        cairo_move_to(cr, 0, g);
        cairo_line_to(cr, 100, g);
    }
    cairo_stroke(cr);
}

void HeadPath(cairo_t* cr, bool female) {
    double jaw = female ? 13 : 15.5;
    cairo_move_to(cr, 50, 20);
    cairo_curve_to(cr, 64, 20, 72, 30, 72, 44);
    cairo_curve_to(cr, 72, 56, 50 + jaw + 2, 64, 50 + jaw * 0.5, 70);
    cairo_curve_to(cr, 54, 73, 46, 73, 50 - jaw * 0.5, 70);
    cairo_curve_to(cr, 50 - jaw - 2, 64, 28, 56, 28, 44);
    cairo_curve_to(cr, 28, 30, 36, 20, 50, 20);
    cairo_close_path(cr);
}

// Sets the colour and fills, which consumes the current path. Where a shape must be both filled
// and outlined, Gear calls cairo_fill_preserve instead.
void Fill(cairo_t* cr, Rgb c, double alpha = 1.0) {
    SetColor(cr, c, alpha);
    cairo_fill(cr);
}

// Strokes the current path in a fixed near-black with round caps and joins, consuming the path.
// Callers here pass widths from 1.2 to 1.9.
void Ink(cairo_t* cr, double width, double alpha = 0.9) {
    cairo_set_source_rgba(cr, 0.08, 0.05, 0.08, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// BackHair draws the hair that lies behind the head, so DrawPortrait calls it before Body and
// FaceFeatures paint over it. CrewCut, Slicked and Short have no back part.
void BackHair(cairo_t* cr, const Look& l) {
    Rgb h = l.hair;
    switch (l.hairStyle) {
        case HairStyle::Long:
            cairo_move_to(cr, 50, 16);
            cairo_curve_to(cr, 78, 16, 80, 40, 80, 64);
            cairo_line_to(cr, 82, 92);
            cairo_line_to(cr, 18, 92);
            cairo_line_to(cr, 20, 64);
            cairo_curve_to(cr, 20, 40, 22, 16, 50, 16);
            Fill(cr, Scale(h, 0.8));
            break;
        case HairStyle::TwinTails:
            // side is -1 and then 1, which mirrors one tail shape about x 50. A small light is
            // drawn at each tail's root, at x 28 and 72.
            for (int32_t side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 50 + side * 20, 28);
                cairo_curve_to(cr, 50 + side * 42, 30, 50 + side * 40, 60, 50 + side * 34, 80);
                cairo_curve_to(cr, 50 + side * 30, 66, 50 + side * 30, 44, 50 + side * 18, 36);
                cairo_close_path(cr);
                Fill(cr, h);
                Light(cr, 50 + side * 22, 28, 2.2, Hex(0xffe060));
            }
            break;
        case HairStyle::Ponytail:
            cairo_move_to(cr, 64, 24);
            cairo_curve_to(cr, 84, 24, 86, 50, 78, 70);
            cairo_curve_to(cr, 76, 52, 72, 40, 62, 34);
            cairo_close_path(cr);
            Fill(cr, Scale(h, 0.85));
            break;
        case HairStyle::Wild:
            cairo_move_to(cr, 50, 12);
            // Traces 13 points over the upper half circle, with a from Pi to 2 Pi and y pointing
            // down. Even k sit at radius 40 and odd k at 32, which makes the spikes. k below 3 or
            // above 9 drop 12 units so the sides hang lower. For example, k = 0 lands at (8, 60)
            // and k = 6 at the top (50, 8).
            for (int32_t k = 0; k <= 12; k += 1) {
                double a = Pi + k * Pi / 12;
                double r = (k % 2) ? 32 : 40;
                cairo_line_to(cr, 50 + r * std::cos(a) * 1.05, 48 + r * std::sin(a) * 1.0 + (k > 9 || k < 3 ? 12 : 0));
            }
            // After k = 12 at (92, 60) the outline drops to y 72 at both sides and closes, so the
            // mane is one solid shape behind the head.
            cairo_line_to(cr, 86, 72);
            cairo_line_to(cr, 14, 72);
            cairo_close_path(cr);
            Fill(cr, Scale(h, 0.8));
            break;
        case HairStyle::Bob:
            cairo_move_to(cr, 50, 16);
            cairo_curve_to(cr, 76, 16, 78, 40, 76, 62);
            cairo_line_to(cr, 24, 62);
            cairo_curve_to(cr, 22, 40, 24, 16, 50, 16);
            Fill(cr, Scale(h, 0.8));
            break;
        default:
            break;
    }
}

// Body paints the shoulders with a vertical gradient from y 76 to 100, from a lightened to a
// darkened outfit colour. The neck goes over the shoulders and the collar over the neck, so this
// order decides what overlaps what.
void Body(cairo_t* cr, const Look& l) {
    // Shoulders and uniform, with a collar and piping in the speaker's colour.
    cairo_move_to(cr, 6, 100);
    cairo_curve_to(cr, 8, 84, 22, 78, 40, 76);
    cairo_line_to(cr, 60, 76);
    cairo_curve_to(cr, 78, 78, 92, 84, 94, 100);
    cairo_close_path(cr);
    FillVertical(cr, 76, 100, Mix(l.outfit, pal::White, 0.15), Scale(l.outfit, 0.6));
    // Clears the shoulder path before the neck rectangle is added, so the neck fill covers only
    // the neck.
    cairo_new_path(cr);
    // Neck.
    cairo_rectangle(cr, 43, 64, 14, 14);
    Fill(cr, Scale(l.skin, 0.85));
    // Collar.
    cairo_move_to(cr, 38, 76);
    cairo_line_to(cr, 50, 88);
    cairo_line_to(cr, 62, 76);
    cairo_line_to(cr, 58, 74);
    cairo_line_to(cr, 50, 82);
    cairo_line_to(cr, 42, 74);
    cairo_close_path(cr);
    Fill(cr, Mix(l.outfit, pal::White, 0.35));
    // The piping is two accent curves from the outer shoulders in toward the collar at (38, 80)
    // and (62, 80), stroked in one call.
    SetColor(cr, l.accent, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 14, 92);
    cairo_curve_to(cr, 22, 84, 30, 82, 38, 80);
    cairo_move_to(cr, 86, 92);
    cairo_curve_to(cr, 78, 84, 70, 82, 62, 80);
    cairo_stroke(cr);
    // Only Commander, TyrantGeneral and ReiletaGeneral set medals in LookOf. The three ribbons sit
    // side by side at x 24, 29 and 34, each 4 by 3.
    if (l.medals) {
        for (int32_t k = 0; k < 3; k += 1) {
            Rgb m = k == 0 ? Hex(0xffd060) : k == 1 ? Hex(0xff6060) : Hex(0x60a0ff);
            cairo_rectangle(cr, 24 + k * 5, 86, 4, 3);
            Fill(cr, m);
        }
    }
}

// Brows holds the y of a brow's inner end, beside the nose, and of its outer end. y grows
// downward, so a larger innerY means a lower inner end.
struct Brows {
    double innerY, outerY;
};

// Angry and Shout return {40, 34}, with the inner ends 6 lower, which reads as a frown. Sad and
// Worried return {32, 37}, with the inner ends raised. Surprised lifts both ends to 31. Calm,
// Smile and any other mood take {35, 34}.
Brows BrowsFor(Mood m) {
    switch (m) {
        case Mood::Angry:
        case Mood::Shout: return {40, 34};
        case Mood::Surprised: return {31, 31};
        case Mood::Sad:
        case Mood::Worried: return {32, 37};
        case Mood::Serious: return {37, 35};
        case Mood::Smirk: return {36, 34};
        default: return {35, 34};
    }
}

// Eye draws one eye centred at (cx, 45). side is -1 for the left eye and 1 for the right; it
// shifts the iris 0.3 outward and puts the female lash on the outer corner. Smile draws a closed
// arc and returns, so no iris or lid is drawn.
void Eye(cairo_t* cr, const Look& l, Mood m, double cx, double side) {
    double cy = 45;
    if (m == Mood::Smile) {
        // Closed, happy eyes.
        cairo_move_to(cr, cx - 5, cy + 1);
        cairo_curve_to(cr, cx - 3, cy - 4, cx + 3, cy - 4, cx + 5, cy + 1);
        Ink(cr, 1.8);
        return;
    }
    // open scales the eye's height: Surprised 1.25, Angry and Serious 0.75, Smirk 0.6, and 1 for
    // everything else. With Smirk, ry is 3, so the white spans y 42 to 48.
    double open = m == Mood::Surprised ? 1.25 : (m == Mood::Angry || m == Mood::Serious) ? 0.75
                  : m == Mood::Smirk ? 0.6 : 1.0;
    double ry = 5 * open;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Under this scale the unit circle becomes an ellipse 5.2 wide and ry tall. The path keeps
    // that shape after cairo_restore, because the path is not part of the saved state.
    cairo_scale(cr, 5.2, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
    Fill(cr, Hex(0xfafaff));
    // Surprised shrinks the iris from 3.4 to 2.6, so more white shows around it in the wider eye.
    double irisR = m == Mood::Surprised ? 2.6 : 3.4;
    // The clip rectangle runs from cy - 4 open to cy + 6 open, trimming iris that would show above
    // or below a narrowed eye. For Smirk that is y 42.6 to 48.6. The second save and restore limit
    // the clip to the iris, pupil and highlight.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 4 * open);
    cairo_rectangle(cr, -6, 0, 12, 10 * open);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_arc(cr, cx + side * 0.3, cy + 0.5, irisR, 0, 2 * Pi);
    Fill(cr, l.eye);
    cairo_arc(cr, cx + side * 0.3, cy + 0.5, irisR * 0.5, 0, 2 * Pi);
    Fill(cr, Hex(0x101018));
    // The highlight is offset up and left of each pupil whatever the side, so both eyes catch
    // light from the same direction.
    cairo_arc(cr, cx + side * 0.3 - 1, cy - 1, 0.9, 0, 2 * Pi);
    Fill(cr, pal::White);
    cairo_restore(cr);
    // Upper lid.
    cairo_move_to(cr, cx - 5.6, cy - ry * 0.2);
    cairo_curve_to(cr, cx - 3, cy - ry - 0.6, cx + 3, cy - ry - 0.6, cx + 5.6, cy - ry * 0.2);
    Ink(cr, l.female ? 1.9 : 1.4);
    if (l.female) {
        // For female looks a single lash flicks up and out from the outer corner.
        cairo_move_to(cr, cx + side * 5.4, cy - ry * 0.3);
        cairo_line_to(cr, cx + side * 7, cy - ry * 0.7);
        Ink(cr, 1.2);
    }
}

// FaceFeatures paints the ears first and the head over them, so only the outer half of each ear
// shows at x 28 and 72. Blush, eyes, brows, nose, mouth, dot and age lines follow in that order.
// DrawPortrait later draws FrontHair and Gear over these features.
void FaceFeatures(cairo_t* cr, const Look& l, Mood m) {
    // Head, ears and shading.
    for (int32_t side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, 50 + side * 22, 47);
        cairo_scale(cr, 3, 5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
        cairo_restore(cr);
        Fill(cr, Scale(l.skin, 0.9));
    }
    HeadPath(cr, l.female);
    FillVertical(cr, 20, 72, l.skin, Scale(l.skin, 0.82));
    // This stroke outlines the head path filled just above, in a thin reddish line.
    cairo_set_source_rgba(cr, 0.25, 0.1, 0.1, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Blush is drawn only for Smile and Shout.
    if (m == Mood::Smile || m == Mood::Shout) {
        SoftDot(cr, 37, 55, 5, Hex(0xff8080), 0.35);
        SoftDot(cr, 63, 55, 5, Hex(0xff8080), 0.35);
    }
    // Eyes and brows.
    Eye(cr, l, m, 40, -1);
    Eye(cr, l, m, 60, 1);
    Brows b = BrowsFor(m);
    Rgb browColor = Scale(l.hair, 0.7);
    double browWidth = l.female ? 1.4 : 2.4;
    for (int32_t side = -1; side <= 1; side += 2) {
        // Each brow runs from 4.5 to 15 units off centre: x 45.5 to 35 on the left and 54.5 to 65
        // on the right. They use a darker shade of the hair, and male brows are thicker, 2.4
        // against 1.4.
        double inner = 50 + side * 4.5, outer = 50 + side * 15;
        SetColor(cr, browColor);
        cairo_set_line_width(cr, browWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, inner, b.innerY);
        cairo_line_to(cr, outer, b.outerY);
        cairo_stroke(cr);
    }
    // Nose.
    cairo_move_to(cr, 50, 50);
    cairo_line_to(cr, 48.5, 57);
    cairo_line_to(cr, 51, 57.5);
    cairo_set_source_rgba(cr, 0.45, 0.25, 0.2, 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Mouth.
    switch (m) {
        case Mood::Smile:
            cairo_move_to(cr, 43, 62);
            cairo_curve_to(cr, 46, 67, 54, 67, 57, 62);
            cairo_close_path(cr);
            Fill(cr, Hex(0x8a2a30));
            break;
        case Mood::Surprised:
            cairo_save(cr);
            cairo_translate(cr, 50, 63.5);
            cairo_scale(cr, 2.6, 3.2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
            cairo_restore(cr);
            Fill(cr, Hex(0x6a1a20));
            break;
        case Mood::Shout:
            cairo_move_to(cr, 42, 61);
            cairo_line_to(cr, 58, 61);
            cairo_curve_to(cr, 57, 69, 43, 69, 42, 61);
            cairo_close_path(cr);
            Fill(cr, Hex(0x6a1a20));
            break;
        case Mood::Angry:
        case Mood::Sad:
        case Mood::Worried:
            cairo_move_to(cr, 44, 64);
            cairo_curve_to(cr, 47, 61, 53, 61, 56, 64);
            Ink(cr, 1.3);
            break;
        case Mood::Smirk:
            cairo_move_to(cr, 44, 63);
            cairo_curve_to(cr, 49, 64, 53, 63, 57, 60);
            Ink(cr, 1.3);
            break;
        case Mood::Serious:
            cairo_move_to(cr, 45, 63);
            cairo_line_to(cr, 55, 63);
            Ink(cr, 1.3);
            break;
        default:
            cairo_move_to(cr, 45, 62.5);
            cairo_curve_to(cr, 48, 64, 52, 64, 55, 62.5);
            Ink(cr, 1.2);
            break;
    }
    // Worried and Sad add a small pale dot at (63, 38), beside the right eye.
    if (m == Mood::Worried || m == Mood::Sad) {
        SoftDot(cr, 63, 38, 2.5, Hex(0xa0d0ff), 0.7);
    }
    // Only an age above 0.5 draws lines, so among the looks in LookOf only Commander (0.9) and
    // TyrantGeneral (0.7) get them; Middle's 0.5 does not. The lines are a forehead line at y 29
    // and two cheek creases. Alpha grows with age, for example 0.35 × 0.9 = 0.315.
    if (l.age > 0.5) {
        cairo_move_to(cr, 40, 29);
        cairo_line_to(cr, 60, 29);
        cairo_move_to(cr, 42, 56);
        cairo_line_to(cr, 40, 61);
        cairo_move_to(cr, 58, 56);
        cairo_line_to(cr, 60, 61);
        cairo_set_source_rgba(cr, 0.4, 0.2, 0.15, 0.35 * l.age);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// FrontHair draws hair over the forehead, after the face. shade fills with a hair gradient and
// then clears the path, so the next shape starts clean.
void FrontHair(cairo_t* cr, const Look& l) {
    Rgb h = l.hair;
    auto shade = [&](double y0, double y1) {
        FillVertical(cr, y0, y1, Mix(h, pal::White, 0.15), Scale(h, 0.75));
        cairo_new_path(cr);
    };
    switch (l.hairStyle) {
        case HairStyle::CrewCut:
            cairo_move_to(cr, 28, 38);
            cairo_curve_to(cr, 28, 20, 38, 16, 50, 16);
            cairo_curve_to(cr, 62, 16, 72, 20, 72, 38);
            cairo_curve_to(cr, 64, 28, 36, 28, 28, 38);
            shade(16, 38);
            break;
        case HairStyle::Slicked:
            cairo_move_to(cr, 27, 42);
            cairo_curve_to(cr, 26, 20, 40, 15, 52, 15);
            cairo_curve_to(cr, 66, 15, 74, 24, 73, 42);
            cairo_curve_to(cr, 68, 30, 56, 26, 40, 28);
            cairo_curve_to(cr, 34, 30, 30, 34, 27, 42);
            shade(15, 42);
            break;
        default: {
            // Bangs: a cap of hair with a fringe of points over the brow.
            cairo_move_to(cr, 26, 48);
            cairo_curve_to(cr, 24, 24, 36, 15, 50, 15);
            cairo_curve_to(cr, 64, 15, 76, 24, 74, 48);
            // The fringe is walked from right to left, from (72, 38) to (28, 38), alternating y 38
            // on even k and 30 on odd k, so the closed outline ends in a zigzag above the brows.
            // Wild drops points by 2 × (k mod 3). For example, k = 5 sits at x 64.67 and y 30, or
            // 34 for Wild.
            int32_t points = 6;
            for (int32_t k = points; k >= 0; k -= 1) {
                double x = 28 + k * (44.0 / points);
                double y = (k % 2) ? 30 : 38;
                if (l.hairStyle == HairStyle::Wild) y += (k % 3) * 2;
                cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            shade(15, 40);
            break;
        }
    }
    // A sheen on the hair.
    cairo_move_to(cr, 38, 22);
    cairo_curve_to(cr, 44, 19, 56, 19, 62, 22);
    SetColor(cr, pal::White, 0.25);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Gear draws face accessories first and headgear last, so caps and helmets overlap hair, eyes and
// glasses. Each flag is tested on its own.
void Gear(cairo_t* cr, const Look& l) {
    if (l.glasses) {
        for (int32_t side = -1; side <= 1; side += 2) {
            // The lens frames are 14 by 10 rounded rectangles around each eye, spanning x 33 to 47
            // and 53 to 67. fill_preserve keeps the path so the same shape is stroked as the rim.
            // The bridge from 47 to 53 reuses the rim's colour and width.
            PathRoundRect(cr, 50 + side * 10 - 7, 40, 14, 10, 3);
            SetColor(cr, Hex(0xc0e0ff), 0.15);
            cairo_fill_preserve(cr);
            SetColor(cr, Hex(0x202030));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 47, 44);
        cairo_line_to(cr, 53, 44);
        cairo_stroke(cr);
    }
    // The monocle ring circles the right eye at (60, 45), and a thin chain hangs from it to (72,
    // 80).
    if (l.monocle) {
        cairo_arc(cr, 60, 45, 7, 0, 2 * Pi);
        SetColor(cr, Hex(0xffd060));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        cairo_move_to(cr, 66, 49);
        cairo_curve_to(cr, 70, 60, 68, 70, 72, 80);
        SetColor(cr, Hex(0xffd060), 0.7);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // The patch covers the left eye at (40, 45), with a strap across the head from (28, 38) to
    // (72, 36).
    if (l.eyepatch) {
        cairo_arc(cr, 40, 45, 6.5, 0, 2 * Pi);
        Fill(cr, Hex(0x141414));
        cairo_move_to(cr, 28, 38);
        cairo_line_to(cr, 72, 36);
        SetColor(cr, Hex(0x141414));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    if (l.scar) {
        cairo_move_to(cr, 61, 50);
        cairo_line_to(cr, 67, 60);
        cairo_set_source_rgba(cr, 0.6, 0.2, 0.2, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The mustache is filled in the hair colour and the beard a shade darker. The beard's inner
    // edge rises only to y 66, so the mouth above it stays clear.
    if (l.mustache) {
        cairo_move_to(cr, 50, 58);
        cairo_curve_to(cr, 44, 57, 40, 59, 38, 62);
        cairo_curve_to(cr, 43, 61, 47, 61, 50, 60);
        cairo_curve_to(cr, 53, 61, 57, 61, 62, 62);
        cairo_curve_to(cr, 60, 59, 56, 57, 50, 58);
        Fill(cr, l.hair);
    }
    if (l.beard) {
        cairo_move_to(cr, 30, 52);
        cairo_curve_to(cr, 34, 66, 40, 76, 50, 78);
        cairo_curve_to(cr, 60, 76, 66, 66, 70, 52);
        cairo_curve_to(cr, 64, 64, 56, 66, 50, 66);
        cairo_curve_to(cr, 44, 66, 36, 64, 30, 52);
        Fill(cr, Scale(l.hair, 0.9));
    }
    switch (l.headgear) {
        // The band is the top arc of a circle of radius 26, from 1.05 Pi to 1.95 Pi. An accent
        // earpiece sits at x 21, and a boom curves from it to a light at (40, 64).
        case Headgear::Headset:
            cairo_arc(cr, 50, 44, 26, Pi * 1.05, Pi * 1.95);
            SetColor(cr, Hex(0x303848));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            Box(cr, l.accent, 21, 40, 6, 12, 2, 0.8);
            cairo_move_to(cr, 25, 50);
            cairo_curve_to(cr, 26, 60, 32, 64, 40, 64);
            SetColor(cr, Hex(0x303848));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            Light(cr, 40, 64, 1.4, l.accent);
            break;
        // The crown uses an outfit gradient. A dark peak sits below y 31, with an accent band from
        // y 27 to 30 and an accent light centred on the crown at (50, 21).
        case Headgear::PeakedCap:
            cairo_move_to(cr, 26, 30);
            cairo_curve_to(cr, 26, 10, 74, 10, 74, 30);
            cairo_close_path(cr);
            FillVertical(cr, 12, 30, Mix(l.outfit, pal::White, 0.2), Scale(l.outfit, 0.7));
            cairo_new_path(cr);
            cairo_move_to(cr, 24, 31);
            cairo_curve_to(cr, 36, 38, 64, 38, 76, 31);
            cairo_curve_to(cr, 64, 34, 36, 34, 24, 31);
            Fill(cr, Hex(0x101018));
            cairo_rectangle(cr, 26, 27, 48, 3);
            Fill(cr, l.accent);
            Light(cr, 50, 21, 2.5, l.accent);
            break;
        case Headgear::Beret:
            cairo_move_to(cr, 26, 28);
            cairo_curve_to(cr, 24, 12, 60, 8, 76, 20);
            cairo_curve_to(cr, 78, 26, 72, 30, 66, 28);
            cairo_curve_to(cr, 54, 24, 38, 26, 26, 28);
            FillVertical(cr, 10, 30, Mix(l.outfit, pal::White, 0.25), Scale(l.outfit, 0.8));
            cairo_new_path(cr);
            Light(cr, 36, 22, 2, l.accent);
            break;
        // The inner curve cuts an opening in the helmet shell for the face. An accent stripe sits
        // at y 14, with two goggle discs at y 25.
        case Headgear::FlightHelmet:
            cairo_move_to(cr, 24, 50);
            cairo_curve_to(cr, 20, 18, 36, 10, 50, 10);
            cairo_curve_to(cr, 64, 10, 80, 18, 76, 50);
            cairo_line_to(cr, 70, 50);
            cairo_curve_to(cr, 72, 30, 64, 24, 50, 24);
            cairo_curve_to(cr, 36, 24, 28, 30, 30, 50);
            cairo_close_path(cr);
            FillVertical(cr, 10, 50, Hex(0xe8ecf0), Hex(0x8890a0));
            cairo_new_path(cr);
            cairo_rectangle(cr, 30, 14, 40, 3);
            Fill(cr, l.accent);
            // Goggles pushed up on the brow.
            for (int32_t side = -1; side <= 1; side += 2) {
                cairo_arc(cr, 50 + side * 9, 25, 6, 0, 2 * Pi);
                FillVertical(cr, 19, 31, Hex(0xa0e0ff), Hex(0x306080));
                cairo_new_path(cr);
            }
            break;
        case Headgear::Scope:
            // An earpiece on the right with a boom to a glowing lens over the right eye.
            Box(cr, Hex(0x505860), 70, 36, 7, 16, 2, 0.8);
            cairo_move_to(cr, 73, 38);
            cairo_curve_to(cr, 74, 32, 70, 34, 68, 40);
            SetColor(cr, Hex(0x404850));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            PathRoundRect(cr, 52, 39, 17, 12, 3);
            SetColor(cr, l.accent, 0.4);
            cairo_fill_preserve(cr);
            SetColor(cr, Mix(l.accent, pal::White, 0.4));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            Light(cr, 73, 44, 1.6, l.accent);
            break;
        // The shell is cut straight at x 28 and 72 below y 36 so the face shows. The visor is then
        // filled over y 36 to about 46 at 0.85 alpha, partly covering the eyes at y 45.
        case Headgear::VisorHelmet:
            cairo_move_to(cr, 22, 56);
            cairo_curve_to(cr, 18, 16, 36, 8, 50, 8);
            cairo_curve_to(cr, 64, 8, 82, 16, 78, 56);
            cairo_line_to(cr, 72, 56);
            cairo_line_to(cr, 72, 36);
            cairo_line_to(cr, 28, 36);
            cairo_line_to(cr, 28, 56);
            cairo_close_path(cr);
            FillVertical(cr, 8, 56, Hex(0x405a78), Hex(0x18283a));
            cairo_new_path(cr);
            // The visor, half down over the eyes.
            cairo_move_to(cr, 27, 36);
            cairo_line_to(cr, 73, 36);
            cairo_line_to(cr, 71, 44);
            cairo_curve_to(cr, 60, 46, 40, 46, 29, 44);
            cairo_close_path(cr);
            FillVertical(cr, 36, 46, Mix(l.accent, pal::White, 0.3), Scale(l.accent, 0.4), 0.85);
            cairo_new_path(cr);
            break;
        default:
            break;
    }
}

// A holographic face of lines for the AI and the dummy system.
void Hologram(cairo_t* cr, Rgb color, int32_t variant) {
    // The lambda outlines a hexagon and adds two brow strokes, a mouth line and faint cross lines;
    // Glow receives it to draw. Each brow's outer end is at y 40 for variant 0, above the inner
    // end at 42, and at 43, below it, for any other variant.
    auto face = [&](cairo_t* g) {
        cairo_move_to(g, 50, 16);
        cairo_line_to(g, 72, 30);
        cairo_line_to(g, 70, 58);
        cairo_line_to(g, 50, 76);
        cairo_line_to(g, 30, 58);
        cairo_line_to(g, 28, 30);
        cairo_close_path(g);
        GlowStroke(g, color, 1.5, 0.0);
        for (int32_t side = -1; side <= 1; side += 2) {
            cairo_move_to(g, 50 + side * 6, 42);
            cairo_line_to(g, 50 + side * 18, 40 + (variant ? 3 : 0));
            GlowStroke(g, color, 2.2, 0.0);
        }
        cairo_move_to(g, 42, 60);
        cairo_line_to(g, 58, 60);
        GlowStroke(g, color, 1.2, 0.0);
        cairo_move_to(g, 50, 16);
        cairo_line_to(g, 50, 76);
        cairo_move_to(g, 28, 30);
        cairo_line_to(g, 70, 58);
        cairo_move_to(g, 72, 30);
        cairo_line_to(g, 30, 58);
        SetColor(g, color, 0.25);
        cairo_set_line_width(g, 0.6);
        cairo_stroke(g);
    };
    Glow(cr, 3, 1.0, face);
    // Scan lines run every 4 units from y 6, each 1.2 tall at 0.08 alpha, over the hologram.
    for (double y = 6; y < 100; y += 4) {
        SetColor(cr, color, 0.08);
        cairo_rectangle(cr, 0, y, 100, 1.2);
        cairo_fill(cr);
    }
}

// The robot uses no Look, and its only body colour is pal::Cyan, which is also the default accent
// DrawPortrait uses for its backdrop and frame. Eyes sit at (38, 42) and (62, 42), and the antenna
// runs to a light at (50, 11).
void Robot(cairo_t* cr) {
    Box(cr, pal::Cyan, 24, 22, 52, 44, 8, 1.6);
    Light(cr, 38, 42, 4, pal::Cyan);
    Light(cr, 62, 42, 4, pal::Cyan);
    Line(cr, pal::Cyan, 0.9, 2, 40, 56, 60, 56);
    Line(cr, pal::Cyan, 0.9, 2, 50, 22, 50, 12);
    Light(cr, 50, 11, 2.5, Hex(0xff6060));
    Box(cr, pal::Cyan, 30, 70, 40, 20, 4, 1.2);
    Caption(cr, "AUTO", 50, 80, 9, Face::SansBold, pal::White, pal::Cyan, 0, 1.0);
}

void Glitched(cairo_t* cr, double size) {
    // A personnel record that cannot be opened: a torn silhouette under static and an error bar.
    Look l = LookOf(Speaker::BreakDraftPilot);
    l.headgear = Headgear::None;
    l.hairStyle = HairStyle::Short;
    l.hair = Hex(0x404040);
    l.skin = Hex(0x808890);
    l.outfit = Hex(0x303038);
    // The person is rendered into a group and kept as a pattern. It is then painted ten times at
    // 0.7 alpha, once per 10-unit band, each band clipped and shifted sideways by rng.Range(-9,
    // 9).
    cairo_push_group(cr);
    Body(cr, l);
    FaceFeatures(cr, l, Mood::Serious);
    FrontHair(cr, l);
    cairo_pattern_t* person = cairo_pop_group(cr);
    Scatter rng{36};
    for (int32_t band = 0; band < 10; band += 1) {
        double y = band * 10;
        double shift = rng.Range(-9, 9);
        cairo_save(cr);
        cairo_rectangle(cr, 0, y, 100, 10);
        cairo_clip(cr);
        cairo_translate(cr, shift, 0);
        cairo_set_source(cr, person);
        cairo_paint_with_alpha(cr, 0.7);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(person);
    // px is two device pixels in the 100-unit box; for size 48 that is 100 / 48 × 2 ≈ 4.17 units.
    // Each of the 220 static squares is px wide, and its position is a whole cell index times px,
    // so the squares snap to that grid.
    double px = 100 / size * 2;
    for (int32_t i = 0; i < 220; i += 1) {
        double v = rng.Next();
        cairo_set_source_rgba(cr, v, v, v, 0.5);
        cairo_rectangle(cr, std::floor(rng.Range(0, 50)) * px, std::floor(rng.Range(0, 50)) * px, px, px);
        cairo_fill(cr);
    }
    // The error bar spans y 44 to 58 across the full width, behind the caption centred at y 51.
    cairo_rectangle(cr, 0, 44, 100, 14);
    SetColor(cr, Hex(0x400010), 0.85);
    cairo_fill(cr);
    Caption(cr, "NO DATA", 50, 51, 10, Face::SansBold, Hex(0xff8080), Hex(0xff2040), 0, 1.0);
}

}  // namespace

// DrawPortrait maps the 100-unit box onto size pixels and clips to it, so every helper draws in
// the same coordinates at any tile size. The save and restore return cr unchanged. ReiletaAi,
// DummySystem and DamagedRecord get special drawings; every other speaker is layered back to front
// from its Look.
void DrawPortrait(cairo_t* cr, Speaker who, Mood mood, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 100, size / 100);
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_clip(cr);
    Look l = LookOf(who);
    Backdrop(cr, l.accent);
    if (who == Speaker::ReiletaAi) {
        // Calm gives the hologram variant 0, and every other mood gives variant 1.
        Hologram(cr, Hex(0xff5070), mood == Mood::Calm ? 0 : 1);
    } else if (who == Speaker::DummySystem) {
        Robot(cr);
    } else if (who == Speaker::DamagedRecord) {
        Glitched(cr, size);
    } else {
        BackHair(cr, l);
        Body(cr, l);
        FaceFeatures(cr, l, mood);
        // VisorHelmet skips the fringe, since its shell covers the brow line.
        if (l.headgear != Headgear::VisorHelmet) FrontHair(cr, l);
        Gear(cr, l);
    }
    // Frame in the speaker's colour.
    cairo_rectangle(cr, 1, 1, 98, 98);
    SetColor(cr, l.accent, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// ---- face.png ------------------------------------------------------------------------------------------

struct FaceTile {
    Speaker who;
    Mood mood;
};

// Tiles 4 to 38 and 42: each speaker's expressions in the order the message table uses them.
FaceTile FaceTileOf(int32_t i) {
    // Indices without a case, including 39 to 41 and 43, return DummySystem Calm. PaintFace only
    // calls this for 4 to 38 and 42 and draws 43 itself.
    switch (i) {
        case 4: return {Speaker::Pell, Mood::Smile};
        case 5: return {Speaker::Pell, Mood::Calm};
        case 6: return {Speaker::Pell, Mood::Surprised};
        case 7: return {Speaker::Pell, Mood::Worried};
        case 8: return {Speaker::Orin, Mood::Calm};
        case 9: return {Speaker::Orin, Mood::Smile};
        case 10: return {Speaker::Orin, Mood::Serious};
        case 11: return {Speaker::Orin, Mood::Surprised};
        case 12: return {Speaker::Novice, Mood::Calm};
        case 13: return {Speaker::Novice, Mood::Smile};
        case 14: return {Speaker::Novice, Mood::Surprised};
        case 15: return {Speaker::Novice, Mood::Shout};
        case 16: return {Speaker::Middle, Mood::Calm};
        case 17: return {Speaker::Middle, Mood::Serious};
        case 18: return {Speaker::Middle, Mood::Smirk};
        case 19: return {Speaker::Middle, Mood::Angry};
        case 20: return {Speaker::Commander, Mood::Calm};
        case 21: return {Speaker::Commander, Mood::Serious};
        case 22: return {Speaker::Commander, Mood::Smirk};
        case 23: return {Speaker::Commander, Mood::Angry};
        case 24: return {Speaker::SurpriseOfficer, Mood::Smirk};
        case 25: return {Speaker::SurpriseOfficer, Mood::Surprised};
        case 26: return {Speaker::TyrantGeneral, Mood::Smirk};
        case 27: return {Speaker::TyrantGeneral, Mood::Angry};
        case 28: return {Speaker::ReiletaGeneral, Mood::Smirk};
        case 29: return {Speaker::ReiletaGeneral, Mood::Angry};
        case 30: return {Speaker::ReiletaAi, Mood::Serious};
        case 31: return {Speaker::ReiletaAi, Mood::Calm};
        case 32: return {Speaker::TestPilot, Mood::Calm};
        case 33: return {Speaker::TestPilot, Mood::Shout};
        case 34: return {Speaker::BreakDraftPilot, Mood::Serious};
        case 35: return {Speaker::BreakDraftPilot, Mood::Angry};
        case 36: return {Speaker::DamagedRecord, Mood::Calm};
        case 37: return {Speaker::Deserter, Mood::Smirk};
        case 38: return {Speaker::Deserter, Mood::Angry};
        case 42: return {Speaker::Trainee, Mood::Calm};
        default: return {Speaker::DummySystem, Mood::Calm};
    }
}

void CallIcon(cairo_t* cr, int32_t frame) {
    // There are two frames in a 48-unit square: frame 0 is brighter with a white centre light, and
    // frame 1 is dimmer. Three arcs of radius 9, 14 and 19 around (16, 30) sweep from -Pi / 2.6 to
    // 0.1 rad.
    Rgb c = frame == 0 ? Hex(0x60ff90) : Hex(0x30a060);
    auto icon = [&](cairo_t* g) {
        PathRoundRect(g, 6, 6, 36, 36, 6);
        GlowStroke(g, c, 1.5, 0.0);
        for (int32_t k = 1; k <= 3; k += 1) {
            double r = 4 + k * 5;
            cairo_arc(g, 16, 30, r, -Pi / 2.6, 0.1);
            GlowStroke(g, c, 1.3, 0.0);
        }
    };
    Glow(cr, 2, 1.0, icon);
    Light(cr, 16, 30, 2.4, frame == 0 ? pal::White : c);
    Caption(cr, "CALL", 24, 12.5, 7, Face::SansBold, pal::White, c, 0, 0.8);
}

void ShutterBar(cairo_t* cr) {
    // The bar spans y 14 to 34 and is 48 wide. It is transparent at both edges, darker at the 0.35
    // and 0.65 stops, and brightest at the centre, y 24.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 14, 0, 34);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.8, 1.0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 0.1, 0.3, 0.5, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.7, 0.95, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.65, 0.1, 0.3, 0.5, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.8, 1.0, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 14, 48, 20);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void FaceFrame(cairo_t* cr) {
    // A glowing 45-unit square outline with 4-unit white squares at its corners: k mod 2 picks x 2
    // or 42, and k / 2 picks y 2 or 42.
    auto frame = [&](cairo_t* g) {
        cairo_rectangle(g, 1.5, 1.5, 45, 45);
        GlowStroke(g, pal::Cyan, 1.5, 0.0);
    };
    Glow(cr, 2, 1.0, frame);
    for (int32_t k = 0; k < 4; k += 1) {
        double x = (k % 2) ? 42 : 2, y = (k / 2) ? 42 : 2;
        cairo_rectangle(cr, x, y, 4, 4);
        SetColor(cr, pal::White);
        cairo_fill(cr);
    }
}

void Noise(cairo_t* cr, uint32_t seed) {
    // Paints 48 by 48 one-unit cells. Each row draws one offset from 0 to 0.25 and adds it to
    // every cell in that row, capped at 1, so rows read as streaks. Red and green are scaled to
    // 0.85 and 0.9 of the blue value.
    Scatter rng{seed};
    for (int32_t y = 0; y < 48; y += 1) {
        double band = rng.Range(0.0, 0.25);
        for (int32_t x = 0; x < 48; x += 1) {
            double v = std::min(1.0, rng.Next() * 0.75 + band);
            cairo_set_source_rgb(cr, v * 0.85, v * 0.9, v);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        }
    }
}

void PaintFace(Canvas& c) {
    // Tiles are chosen by index: 0 and 1 are the two call icon frames, 2 the shutter bar and 3 the
    // frame. 4 to 38 and 42 are portraits from FaceTileOf, 43 the dummy system, and 44 and 45
    // static. 39 to 41 and any index above 45 stay empty. Portraits are drawn at the tile width w.
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double) {
        if (i <= 1) {
            CallIcon(cr, i);
        } else if (i == 2) {
            ShutterBar(cr);
        } else if (i == 3) {
            FaceFrame(cr);
        } else if (i <= 38 || i == 42) {
            FaceTile t = FaceTileOf(i);
            DrawPortrait(cr, t.who, t.mood, w);
        } else if (i == 43) {
            DrawPortrait(cr, Speaker::DummySystem, Mood::Calm, w);
        } else if (i == 44 || i == 45) {
            // Each static tile gets its own seed, 4444 or 4445.
            Noise(cr, 4400u + uint32_t(i));
        }
    });
}

// ---- faceb.png -------------------------------------------------------------------------------------------

void PaintFaceB(Canvas& c) {
    // Novice fills tiles 0 to 5, Commander 7 to 13 and Middle 14 to 18; each array lists moods in
    // tile order. Tile 6 and tiles above 18 stay empty.
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        // The dictionary shows these portraits, doubled, in a panel 220 pixels high: the framed
        // portrait keeps inside 110 of the tile's 128 rows so none of it is cut there, and the
        // briefing shows the same whole portrait.
        constexpr double Fit = 0.85;
        // Scales about the tile centre: move to the centre, scale, then move back, so the portrait
        // shrinks toward the middle. A 128-row tile gets a 108.8-row portrait with 9.6 rows clear
        // on each side.
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, Fit, Fit);
        cairo_translate(cr, -w / 2, -h / 2);
        constexpr Mood Novice[6] = {Mood::Calm, Mood::Smile, Mood::Surprised, Mood::Serious, Mood::Worried, Mood::Angry};
        constexpr Mood Commander[7] = {Mood::Calm,      Mood::Serious, Mood::Smirk, Mood::Angry,
                                       Mood::Surprised, Mood::Smile,   Mood::Shout};
        constexpr Mood Middle[5] = {Mood::Calm, Mood::Serious, Mood::Smirk, Mood::Angry, Mood::Surprised};
        // Index ranges: i up to 5 reads Novice[0..5], i - 7 runs 0 to 6 in Commander, and i - 14
        // runs 0 to 4 in Middle.
        if (i <= 5) DrawPortrait(cr, Speaker::Novice, Novice[i], w);
        else if (i >= 7 && i <= 13) DrawPortrait(cr, Speaker::Commander, Commander[i - 7], w);
        else if (i >= 14 && i <= 18) DrawPortrait(cr, Speaker::Middle, Middle[i - 14], w);
    });
}

// ---- hint.png ----------------------------------------------------------------------------------------------

void Keycap(cairo_t* cr, double x, double y, const char* label, Rgb color) {
    // A one-character label gets a 16-wide key. Longer labels take 10 plus 6 per character, so
    // SHIFT is 40 wide. label must hold at least one character before its terminator, because
    // label[1] is read.
    double w = label[1] == 0 ? 16 : 10 + 6.0 * double(std::strlen(label));
    Box(cr, color, x - w / 2, y - 8, w, 16, 3, 1.0);
    Caption(cr, label, x, y, 9, Face::SansBold, pal::White, Mix(color, pal::White, 0.4), 0, 0.8);
}

void MiniShip(cairo_t* cr, double x, double y, double scale, int32_t type) {
    // The ship is drawn at the origin after the translate and scale, so (x, y) places it and scale
    // sizes it. Scene 22 captions type 0 with A and type 1 with B.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    DrawPlayerShip(cr, type, 0, false);
    cairo_restore(cr);
}

void MiniEnemy(cairo_t* cr, double x, double y, double scale, char set, int32_t tile) {
    // Same placement as MiniShip, for enemy tile number tile of the set named by the letter set.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    DrawEnemyTile(cr, set, tile);
    cairo_restore(cr);
}

void Dot(cairo_t* cr, double x, double y, double r, Rgb c) {
    // Three discs make the dot: a dark rim 0.8 wider than r, the colour at r, and a white core at
    // 0.45 r.
    SetColor(cr, Hex(0x100008), 0.8);
    cairo_arc(cr, x, y, r + 0.8, 0, 2 * Pi);
    cairo_fill(cr);
    SetColor(cr, c);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    cairo_fill(cr);
    SetColor(cr, pal::White);
    cairo_arc(cr, x, y, r * 0.45, 0, 2 * Pi);
    cairo_fill(cr);
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c) {
    // The head's two back corners lie 5 units behind the tip, 0.5 rad either side of the shaft's
    // direction a, so the head points along the shaft at any angle.
    double a = std::atan2(y1 - y0, x1 - x0);
    SetColor(cr, c, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - 5 * std::cos(a - 0.5), y1 - 5 * std::sin(a - 0.5));
    cairo_line_to(cr, x1 - 5 * std::cos(a + 0.5), y1 - 5 * std::sin(a + 0.5));
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Beam(cairo_t* cr, double x, double y0, double y1, double w, Rgb c) {
    // The rectangle is 2w wide from y0 down to y1. Its horizontal gradient is transparent at both
    // sides and solid white on the centre line x.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x - w, y0, 2 * w, y1 - y0);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Shots(cairo_t* cr, double x, double y0, double y1) {
    // Places a bolt every 9 units, moving up from y0 while y stays above y1. For example, 48 to 16
    // draws bolts at 48, 39, 30 and 21.
    for (double y = y0; y > y1; y -= 9) {
        SetColor(cr, Hex(0x90f0ff));
        cairo_rectangle(cr, x - 1, y - 4, 2, 6);
        cairo_fill(cr);
    }
}

// Red and Blue are the dot colours shared by several hint scenes' bullets.
const Rgb Red = Hex(0xff4050);
const Rgb Blue = Hex(0x4090ff);

// Fans of bullets from (x, y) towards the bottom: count bullets, spread between neighbours, centre angle.
void Fan(cairo_t* cr, double x, double y, int32_t count, double spread, double centre, double reach, Rgb c) {
    // Rays spread symmetrically about centre. Count 5 with spread 0.35 gives offsets -0.7 to 0.7
    // in steps of 0.35. Count 4 gives ±0.175 and ±0.525, so an even fan has no ray along centre.
    // Each ray gets dots at reach / 2 and reach, and with y down a centre of Pi / 2 points
    // straight down.
    for (int32_t k = 0; k < count; k += 1) {
        double a = centre + (k - (count - 1) / 2.0) * spread;
        for (int32_t s = 1; s <= 2; s += 1) Dot(cr, x + s * reach / 2 * std::cos(a), y + s * reach / 2 * std::sin(a), 2.2, c);
    }
}

// Draws scenes 0 to 36, one per HintCaptions entry in the same order; any other index draws
// nothing.
void HintScene(cairo_t* cr, int32_t i) {
    // Every scene fills the panel below the caption: x 4 to 108, y 16 to 76 (drawn two pixels lower).
    switch (i) {
        case 0:  // move: the arrow keys
            // The keys form an inverted T: ^ above v at x 56, with < and > 20 units either side.
            Keycap(cr, 56, 34, "^", pal::Cyan);
            Keycap(cr, 36, 54, "<", pal::Cyan);
            Keycap(cr, 56, 54, "v", pal::Cyan);
            Keycap(cr, 76, 54, ">", pal::Cyan);
            MiniShip(cr, 96, 44, 0.6, 0);
            break;
        case 1:  // SHOT
            Keycap(cr, 28, 46, "X", pal::Cyan);
            MiniShip(cr, 76, 62, 0.6, 0);
            Shots(cr, 72, 48, 16);
            Shots(cr, 80, 48, 16);
            break;
        case 2:  // LASER
            Keycap(cr, 28, 46, "Z", pal::Cyan);
            MiniShip(cr, 76, 62, 0.6, 0);
            Beam(cr, 76, 16, 52, 5, pal::Cyan);
            break;
        case 3:  // the laser slows the ship
            // Both ships move right; the free one's arrow is 24 long and the beaming one's only
            // 10.
            MiniShip(cr, 24, 58, 0.55, 0);
            Arrow(cr, 34, 58, 58, 58, pal::Cyan);
            MiniShip(cr, 76, 58, 0.55, 0);
            Beam(cr, 76, 18, 48, 4, pal::Cyan);
            Arrow(cr, 86, 58, 96, 58, Hex(0xffa040));
            Caption(cr, "FAST", 44, 70, 7, Face::SansBold, pal::White, pal::Cyan, 0, 0.7);
            Caption(cr, "SLOW", 92, 70, 7, Face::SansBold, pal::White, Hex(0xffa040), 0, 0.7);
            break;
        case 4:  // BOMB
            Keycap(cr, 28, 46, "C", pal::Cyan);
            // The bomb glow, radius 28, is centred 2 units above the ship.
            SoftDot(cr, 76, 44, 28, Hex(0x40a0ff), 0.7);
            MiniShip(cr, 76, 46, 0.6, 0);
            break;
        case 5:  // PAUSE
            Keycap(cr, 40, 46, "SHIFT", pal::Cyan);
            Caption(cr, "II", 88, 46, 18, Face::SansBold, pal::White, pal::Cyan, 0, 1.0);
            break;
        case 6:  // shots for small enemies
            for (int32_t k = 0; k < 3; k += 1) MiniEnemy(cr, 30 + k * 26, 26, 0.6, 'S', 12);
            MiniShip(cr, 56, 64, 0.6, 0);
            Shots(cr, 50, 52, 34);
            Shots(cr, 62, 52, 34);
            break;
        case 7:  // laser: strong but narrow
            MiniEnemy(cr, 56, 28, 0.35, 'M', 3);
            MiniShip(cr, 56, 64, 0.6, 0);
            Beam(cr, 56, 30, 52, 4, pal::Cyan);
            MiniEnemy(cr, 20, 30, 0.5, 'S', 12);
            MiniEnemy(cr, 92, 30, 0.5, 'S', 12);
            break;
        case 8:  // ground units
            MiniEnemy(cr, 30, 30, 0.6, 'S', 20);
            MiniEnemy(cr, 56, 30, 0.6, 'S', 20);
            MiniEnemy(cr, 82, 30, 0.6, 'S', 30);
            MiniShip(cr, 56, 64, 0.6, 0);
            Arrow(cr, 56, 52, 56, 40, Hex(0x90f0ff));
            break;
        case 9:  // B-TYPE spread
            MiniShip(cr, 56, 64, 0.6, 1);
            for (int32_t k = -2; k <= 2; k += 1) Arrow(cr, 56 + k * 4, 52, 56 + k * 14, 20, Hex(0xd0a0ff));
            break;
        case 10:  // small moves
            MiniShip(cr, 56, 64, 0.6, 0);
            // Four dots step 4 across and 8 down, from (50, 22) to (62, 46), a stream toward the
            // ship's column. Arrows either side of the ship show a short sidestep.
            for (int32_t k = 0; k < 4; k += 1) Dot(cr, 56 + (k - 1.5) * 4, 22 + k * 8, 2.2, Red);
            Arrow(cr, 66, 64, 76, 64, pal::Cyan);
            Arrow(cr, 46, 64, 36, 64, pal::Cyan);
            break;
        case 11:  // wait at the side
            MiniShip(cr, 16, 64, 0.6, 0);
            for (int32_t k = 0; k < 5; k += 1) Dot(cr, 40 + k * 14, 24 + (k % 2) * 14, 2.2, Red);
            Arrow(cr, 26, 56, 60, 56, pal::Cyan);
            break;
        case 12:  // the shot streams of both ships: A-TYPE's four fly straight, B-TYPE's outer two fan out
            MiniShip(cr, 30, 64, 0.5, 0);
            for (int32_t k = -1; k <= 1; k += 2) {
                Shots(cr, 30 + k * 4, 54, 16);
                Shots(cr, 30 + k * 11, 58, 16);
            }
            MiniShip(cr, 82, 64, 0.5, 1);
            Shots(cr, 78, 54, 16);
            Shots(cr, 86, 54, 16);
            // The B ship's outer bolts step 3.4 outward and 9 up each and are rotated 0.36 rad, so
            // the left ones lean left and the right ones lean right.
            for (int32_t k = -1; k <= 1; k += 2) {
                for (int32_t n = 0; n < 4; n += 1) {
                    cairo_save(cr);
                    cairo_translate(cr, 82 + k * (10 + n * 3.4), 56 - n * 9);
                    cairo_rotate(cr, k * 0.36);
                    SetColor(cr, Hex(0xd8a0ff));
                    cairo_rectangle(cr, -1, -4, 2, 6);
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
            }
            Caption(cr, "A", 10, 68, 8, Face::SansBold, pal::White, pal::Cyan, 0, 0.7);
            Caption(cr, "B", 102, 68, 8, Face::SansBold, pal::White, pal::Violet, 0, 0.7);
            break;
        case 13:  // the laser stops at the first enemy
            MiniEnemy(cr, 56, 40, 0.5, 'S', 12);
            MiniEnemy(cr, 56, 18, 0.5, 'S', 12);
            MiniShip(cr, 56, 66, 0.6, 0);
            // The beam runs only from y 44 to 56, so it ends at the lower enemy and never reaches
            // the one at y 18.
            Beam(cr, 56, 44, 56, 4, pal::Cyan);
            break;
        case 14:  // RAS score factor
            MiniEnemy(cr, 28, 40, 0.6, 'S', 12);
            Caption(cr, "100%", 28, 62, 9, Face::SansBold, Hex(0xfff0c0), Hex(0xffa030), 0, 0.8);
            MiniEnemy(cr, 84, 40, 0.6, 'S', 12);
            Caption(cr, "30%", 84, 62, 9, Face::SansBold, Hex(0xa0a0a0), Hex(0x606060), 0, 0.8);
            Arrow(cr, 46, 40, 66, 40, Hex(0xffa030));
            break;
        case 15:  // the hit point
            MiniShip(cr, 56, 46, 1.2, 0);
            SoftDot(cr, 56, 46, 5, Hex(0xff60c0), 1);
            SetColor(cr, pal::White);
            cairo_arc(cr, 56, 46, 1.5, 0, 2 * Pi);
            cairo_fill(cr);
            Arrow(cr, 86, 30, 62, 44, Hex(0xff60c0));
            break;
        case 16:  // grazing
            MiniShip(cr, 56, 56, 0.7, 0);
            Dot(cr, 44, 40, 2.4, Red);
            Dot(cr, 70, 46, 2.4, Red);
            Dot(cr, 48, 24, 2.4, Red);
            break;
        case 17:  // fan volleys
            MiniEnemy(cr, 56, 22, 0.5, 'M', 22);
            Fan(cr, 56, 26, 5, 0.35, Pi / 2, 36, Red);
            break;
        case 18:  // odd fans: step aside
            MiniEnemy(cr, 56, 22, 0.4, 'M', 13);
            Fan(cr, 56, 26, 3, 0.45, Pi / 2, 32, Blue);
            MiniShip(cr, 56, 66, 0.5, 0);
            Arrow(cr, 64, 66, 78, 66, pal::Cyan);
            break;
        case 19:  // even fans: stay
            MiniEnemy(cr, 56, 22, 0.4, 'M', 14);
            Fan(cr, 56, 26, 4, 0.35, Pi / 2, 36, Blue);
            MiniShip(cr, 56, 66, 0.5, 0);
            break;
        case 20:  // fans mixed
            MiniEnemy(cr, 34, 22, 0.35, 'M', 13);
            MiniEnemy(cr, 78, 22, 0.35, 'M', 14);
            Fan(cr, 34, 26, 3, 0.4, Pi / 2, 30, Blue);
            Fan(cr, 78, 26, 4, 0.35, Pi / 2, 30, Red);
            break;
        case 21:  // fixed-direction fans
            MiniEnemy(cr, 56, 22, 0.5, 'M', 22);
            Fan(cr, 56, 26, 7, 0.3, Pi / 2, 40, Hex(0xffa020));
            break;
        case 22:  // A-TYPE and B-TYPE
            MiniShip(cr, 32, 46, 0.8, 0);
            MiniShip(cr, 80, 46, 0.8, 1);
            Caption(cr, "A", 32, 68, 9, Face::SansBold, pal::White, pal::Cyan, 0, 0.8);
            Caption(cr, "B", 80, 68, 9, Face::SansBold, pal::White, pal::Violet, 0, 0.8);
            break;
        case 23:  // B-TYPE laser
            MiniShip(cr, 56, 64, 0.6, 1);
            Beam(cr, 56, 16, 52, 6, pal::Violet);
            break;
        case 24:  // cutback dash
            MiniShip(cr, 18, 62, 0.5, 0);
            // Six dots descend gently from left to right, and the long arrow below them crosses
            // the screen almost its whole width.
            for (int32_t k = 0; k < 6; k += 1) Dot(cr, 30 + k * 12, 22 + k * 3, 2.2, Red);
            Arrow(cr, 28, 54, 92, 54, Hex(0xffe060));
            break;
        case 25:  // streams that follow
            MiniShip(cr, 80, 64, 0.5, 0);
            for (int32_t k = 0; k < 6; k += 1) Dot(cr, 20 + k * 11, 24 + k * 7, 2.2, Hex(0x50ff90));
            Arrow(cr, 70, 64, 50, 64, pal::Cyan);
            break;
        case 26:  // 100% kills
            Caption(cr, "100%", 56, 36, 16, Face::SansBold, Hex(0xfff0c0), Hex(0xffa030), 0, 1.0);
            MiniEnemy(cr, 56, 62, 0.5, 'S', 12);
            break;
        case 27:  // aimed fans
            MiniEnemy(cr, 56, 22, 0.4, 'M', 13);
            MiniShip(cr, 80, 66, 0.5, 0);
            // atan2(40, 24) is the direction from the fan origin (56, 26) to the ship at (80, 66),
            // 40 down and 24 across, about 1.03 rad. The middle ray therefore points at the ship.
            Fan(cr, 56, 26, 3, 0.3, std::atan2(40, 24), 34, Blue);
            break;
        case 28:  // revenge bullets
            SoftDot(cr, 40, 30, 12, Hex(0xff8020), 0.9);
            for (int32_t k = 0; k < 4; k += 1) Dot(cr, 48 + k * 9, 36 + k * 7, 2.2, Hex(0x8060ff));
            MiniShip(cr, 90, 68, 0.5, 0);
            break;
        case 29:  // leading a winder
            MiniEnemy(cr, 56, 22, 0.5, 'S', 30);
            // x = 56 + 14 sin(0.9 k) makes the dots weave; for example, k = 2 gives about 69.6.
            for (int32_t k = 0; k < 6; k += 1) Dot(cr, 56 + 14 * std::sin(k * 0.9), 30 + k * 7, 2.2, Red);
            MiniShip(cr, 84, 66, 0.5, 0);
            break;
        case 30:  // no rush: lead the stream slowly, take your time over a big enemy and earn
            SetColor(cr, Hex(0xffc040), 0.9);
            // The filled triangle and the stroked path, which crosses itself at (20, 39), form two
            // triangles point to point, the filled one at the bottom.
            cairo_move_to(cr, 15, 48);
            cairo_line_to(cr, 25, 48);
            cairo_line_to(cr, 20, 42);
            cairo_close_path(cr);
            cairo_fill(cr);
            SetColor(cr, pal::Cyan, 0.95);
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, 13, 28);
            cairo_line_to(cr, 27, 28);
            cairo_line_to(cr, 20, 39);
            cairo_line_to(cr, 27, 50);
            cairo_line_to(cr, 13, 50);
            cairo_line_to(cr, 20, 39);
            cairo_close_path(cr);
            cairo_stroke(cr);
            Caption(cr, "NO RUSH", 22, 64, 7, Face::SansBold, pal::White, pal::Cyan, 0, 0.7);
            MiniEnemy(cr, 70, 24, 0.3, 'M', 28);
            // x = 70 - 3k + 0.4k² gives 70, 67.4, 65.6, 64.6 and 64.4, a stream drifting left and
            // easing off as it falls.
            for (int32_t k = 0; k < 5; k += 1) Dot(cr, 70 - 3 * k + 0.4 * k * k, 32 + k * 6, 2.0, Red);
            MiniShip(cr, 74, 64, 0.5, 0);
            Arrow(cr, 83, 64, 92, 64, pal::Cyan);
            break;
        case 31:  // sealing bullets
            MiniEnemy(cr, 56, 36, 0.7, 'S', 30);
            MiniShip(cr, 56, 52, 0.6, 0);
            break;
        case 32:  // aura shooting
            MiniEnemy(cr, 56, 28, 0.45, 'M', 3);
            MiniShip(cr, 56, 52, 0.6, 0);
            Beam(cr, 56, 32, 44, 4, pal::Cyan);
            SoftDot(cr, 56, 42, 20, Hex(0xffe080), 0.5);
            break;
        case 33:  // the laser cancels enemy lasers
            for (int32_t k = 0; k < 3; k += 1) {
                SetColor(cr, Hex(0xff60ff));
                cairo_rectangle(cr, 28 + k * 24, 22 + k * 4, 14, 3);
                cairo_fill(cr);
            }
            MiniShip(cr, 56, 66, 0.5, 0);
            Beam(cr, 56, 18, 56, 4, pal::Cyan);
            break;
        case 34:  // splitting bullets
            Dot(cr, 56, 24, 3, Hex(0xffa020));
            Fan(cr, 56, 30, 5, 0.3, Pi / 2, 34, Hex(0xffa020));
            break;
        case 35:  // curving bullets
            for (int32_t k = 0; k < 7; k += 1) {
                // Seven dots on an arc of radius 40 about (30, 60), starting at (30, 20) and
                // bending right and down; k = 6 lands near (69, 69).
                double a = k * 0.3;
                Dot(cr, 30 + 40 * std::sin(a), 20 + 40 * (1 - std::cos(a)), 2.2, Hex(0xff40c0));
            }
            break;
        case 36:  // homing bullets
            MiniShip(cr, 84, 62, 0.5, 0);
            for (int32_t k = 0; k < 5; k += 1) {
                // t runs from 0 to 1 in quarters, and y grows with t squared, so the path bends
                // downward toward the ship, from (24, 24) to (80, 54).
                double t = k / 4.0;
                Dot(cr, 24 + 56 * t, 24 + 30 * t * t, 2.2, Red);
            }
            break;
        default:
            break;
    }
}

// Holds one caption per HintScene case, in the same order. PaintHint returns for any index from 37
// up, which keeps its lookup inside these 37 entries.
const char* const HintCaptions[37] = {
    "MOVE",    "SHOT",       "LASER",     "SPEED",     "BOMB",     "PAUSE",    "SMALL FOE", "BIG FOE",
    "GROUND",  "SPREAD",     "DODGE",     "WAIT",      "STREAMS",  "BLOCKED",  "RAS",       "HIT POINT",
    "NEAR",    "FAN",        "ODD WAY",   "EVEN WAY",  "MIXED",    "FIXED",    "A AND B",   "B LASER",
    "CUTBACK", "FOLLOWING",  "ALL 100%",  "AIMED",     "REVENGE",  "WINDER",   "SLOWLY",    "SEAL",
    "AURA",    "LASER CUT",  "SPLIT",     "CURVE",     "HOMING",
};

// The hint lies at the very top of the screen, so the panel starts a pixel down and its caption four:
// the caption never touches the screen's edge. The scene below it is drawn two pixels lower than it is
// laid out (y 18 to 78).
void PaintHint(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        // The layer order is panel, grid, scene, border, caption bar and caption. The bar from y 2
        // to 16 is therefore painted over any part of the scene that reaches up into it.
        if (i >= 37) return;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.03, 0.08, 0.16, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.01, 0.03, 0.07, 0.95);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 1, w, h - 1);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The grid fills x 2 to w - 2 and y 17 to h - 2, below the caption bar.
        GridGround(cr, 2, 17, w - 4, h - 19, 8, Hex(0x040a16), Hex(0x0e2a40), 0.7);
        cairo_save(cr);
        cairo_translate(cr, 0, 2);
        HintScene(cr, i);
        cairo_restore(cr);
        // With a line width of 1, the half-unit offsets make the border cover x 0 to 1 and w - 1
        // to w, and y 1 to 2 and h - 1 to h, leaving the top row free.
        cairo_rectangle(cr, 0.5, 1.5, w - 1, h - 2);
        SetColor(cr, pal::Cyan, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 1, 2, w - 2, 14);
        SetColor(cr, Hex(0x0a3048));
        cairo_fill(cr);
        // The caption starts at (4, 4), inside the 14-unit bar that begins at y 2.
        DrawPixelText(cr, HintCaptions[i], 4, 4, 1, Hex(0xffffff), Hex(0x86e4ff));
    });
}

// ---- talk.png ------------------------------------------------------------------------------------------

void PaintTalk(Canvas& c) {
    // Unlike the other painters, this one draws one panel over the whole canvas rather than per
    // tile. It paints a dark gradient, a faint scan line on every odd row, a glowing frame, and
    // white 4-unit squares at 1 and w - 5, or h - 5, in the corners.
    cairo_t* cr = c.cr;
    double w = c.width, h = c.height;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.04, 0.1, 0.2, 0.96);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.01, 0.03, 0.08, 0.96);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double y = 1; y < h; y += 2) {
        SetColor(cr, pal::Cyan, 0.035);
        cairo_rectangle(cr, 0, y, w, 1);
        cairo_fill(cr);
    }
    auto frame = [&](cairo_t* g) {
        cairo_rectangle(g, 1.5, 1.5, w - 3, h - 3);
        GlowStroke(g, pal::Cyan, 1.0, 0.0);
    };
    Glow(cr, 2, 0.9, frame);
    for (int32_t k = 0; k < 4; k += 1) {
        double x = (k % 2) ? w - 5 : 1, y = (k / 2) ? h - 5 : 1;
        SetColor(cr, pal::White);
        cairo_rectangle(cr, x, y, 4, 4);
        cairo_fill(cr);
    }
}

// Pairs each output path with its painter. TalkPictures counts the entries with sizeof, so adding
// a line here also adds it to the group.
const PictureMaker Makers[] = {
    {"picture/face.png", PaintFace},
    {"picture/faceb.png", PaintFaceB},
    {"picture/hint.png", PaintHint},
    {"picture/talk.png", PaintTalk},
};

}  // namespace

// With the entries above, the count is 4.
const PictureGroup TalkPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
