#pragma once
// The mixer: named groups, each routed to its parent and, at the top, to "Master". A group's
// volume is an exposed parameter in decibels that the game sets by name:
//
//   "MasterVolume"  on group "Master"
//   "Music"         on group "Music"
//   "SFXVolume"     on group "SFX"
//
// 0 dB is normal volume and -80 dB is silence: the gain is 10^(dB/20), and exactly 0 at or
// below -80 dB so a muted group is truly silent. Volumes are clamped to -80..+20 dB.
#include <string>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr float SilenceDb = -80.0f;
    static constexpr float MaxDb = 20.0f;

    // Group indices of the groups every mixer starts with.
    static constexpr int Master = 0;
    static constexpr int Music = 1;
    static constexpr int Sfx = 2;

    AudioMixer();

    // Adds a group under `parent`, its volume exposed as `parameter` (empty for none).
    // Returns its index, or -1 with a log line when the name is taken or the parent unknown.
    int AddGroup(const std::string& name, const std::string& parent, const std::string& parameter);
    // The index of a group by name; -1 when there is none.
    int FindGroup(const std::string& name) const;
    int GroupCount() const { return static_cast<int>(groups.size()); }
    const std::string& GroupName(int group) const;

    // Sets an exposed parameter. An unknown name or a value that is not a number logs and
    // changes nothing (returning false).
    bool SetFloat(const std::string& parameter, float decibels);
    // Reads an exposed parameter into `decibels`; false when there is no such parameter.
    bool GetFloat(const std::string& parameter, float& decibels) const;

    // The gain a sound routed to `group` plays at: the product of the gains of the group and
    // of every group above it. 0 for an unknown group.
    float GroupGain(int group) const;

    static float DecibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        std::string parameter;
        int parent = -1;
        float volumeDb = 0.0f;
    };
    int FindParameter(const std::string& parameter) const;

    std::vector<Group> groups;
};

}  // namespace engine
