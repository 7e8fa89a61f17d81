// The game's sound effects, each a recipe for the synthesiser.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using EffectRender = void (*)(std::vector<double>& out, double rate);

struct EffectRecipe {
    const char* name;     // the file is "sound/<name>.wav"
    int32_t sampleRate;
    double seconds;
    double peakDb;        // quieter for the effects that repeat often
    EffectRender render;
    const char* sounds;   // what the player hears
};

// The interface and pick-up sounds, and the battle sounds: two tables, one per file.
extern const EffectRecipe InterfaceEffects[];
extern const int32_t InterfaceEffectCount;
extern const EffectRecipe BattleEffects[];
extern const int32_t BattleEffectCount;

// The recipe for "sound/<name>.wav", or nullptr.
const EffectRecipe* FindEffectRecipe(const std::string& name);

// The finished sound: rendered, edges shaped, levelled to its peak.
std::vector<double> RenderEffect(const EffectRecipe& recipe);
