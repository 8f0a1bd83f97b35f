/*
 * Keeps a flat list of groups linked by parent index and turns their decibel volumes into one
 * playback gain. SetFloat stores a volume on the group that owns a parameter, and GroupGain
 * multiplies along the parent links when asked, so a changed volume needs no update of the groups
 * below it. An index is a position in the list, which only grows, so an index once handed out
 * stays valid.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer() {
    // The order must match the Master, Music and Sfx constants, which are positions in this list.
    // Parent -1 marks the top.
    groups.push_back({"Master", "MasterVolume", -1, 0.0f});
    groups.push_back({"Music", "Music", Master, 0.0f});
    groups.push_back({"SFX", "SFXVolume", Master, 0.0f});
}

int AudioMixer::AddGroup(const std::string& name, const std::string& parent,
                         const std::string& parameter) {
    // The parent must already be in the list, so it has a lower index than its child and no cycle
    // can form.
    int parentIndex = FindGroup(parent);
    if (parentIndex < 0) {
        Log::Error("AudioMixer: group '" + name + "' names an unknown parent '" + parent + "'");
        return -1;
    }
    if (FindGroup(name) >= 0 || (!parameter.empty() && FindParameter(parameter) >= 0)) {
        Log::Error("AudioMixer: group '" + name + "' or parameter '" + parameter +
                   "' already exists");
        return -1;
    }
    groups.push_back({name, parameter, parentIndex, 0.0f});
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(const std::string& name) const {
    for (int i = 0; i < GroupCount(); ++i)
        if (groups[size_t(i)].name == name) return i;
    return -1;
}

const std::string& AudioMixer::GroupName(int group) const {
    static const std::string none;
    return group >= 0 && group < GroupCount() ? groups[size_t(group)].name : none;
}

int AudioMixer::FindParameter(const std::string& parameter) const {
    for (int i = 0; i < GroupCount(); ++i)
        if (!parameter.empty() && groups[size_t(i)].parameter == parameter) return i;
    return -1;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    int group = FindParameter(parameter);
    if (group < 0) {
        Log::Error("AudioMixer: no exposed parameter '" + parameter + "'");
        return false;
    }
    // std::clamp would pass a NaN through, while an infinity ends at the nearest limit.
    if (std::isnan(decibels)) {
        Log::Error("AudioMixer: parameter '" + parameter + "' set to a value that is not a number");
        return false;
    }
    groups[size_t(group)].volumeDb = std::clamp(decibels, SilenceDb, MaxDb);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    int group = FindParameter(parameter);
    if (group < 0) return false;
    decibels = groups[size_t(group)].volumeDb;
    return true;
}

float AudioMixer::GroupGain(int group) const {
    if (group < 0 || group >= GroupCount()) return 0.0f;
    // SFX at -20 dB under Master at -20 dB gives 0.1 × 0.1 = 0.01.
    float gain = 1.0f;
    // Parents always precede their children, so the walk ends at the master.
    for (int g = group; g >= 0; g = groups[size_t(g)].parent)
        gain *= DecibelsToGain(groups[size_t(g)].volumeDb);
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test also sends NaN to silence.
    if (!(decibels > SilenceDb)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
