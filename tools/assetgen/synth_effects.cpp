#include "tools/assetgen/synth_effects.h"

#include <algorithm>

#include "tools/assetgen/audio_wav.h"
#include "tools/assetgen/synth_dsp.h"

const EffectRecipe* FindEffectRecipe(const std::string& name) {
    for (int32_t i = 0; i < InterfaceEffectCount; i += 1) {
        if (name == InterfaceEffects[i].name) return &InterfaceEffects[i];
    }
    for (int32_t i = 0; i < BattleEffectCount; i += 1) {
        if (name == BattleEffects[i].name) return &BattleEffects[i];
    }
    return nullptr;
}

std::vector<double> RenderEffect(const EffectRecipe& recipe) {
    double rate = double(recipe.sampleRate);
    std::vector<double> samples(size_t(recipe.seconds * rate), 0.0);
    recipe.render(samples, rate);
    // A rise of a few milliseconds so that no sound jumps to its peak and clicks, and a fade over the last
    // moments so a cut-off tail never pops.
    FinishSound(samples, rate, 0.002, std::min(0.06, 0.15 * recipe.seconds));
    NormaliseToPeak(samples, recipe.peakDb);
    return samples;
}
