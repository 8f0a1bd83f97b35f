#pragma once
// A sound held in memory as float samples in -1..1, interleaved by channel (left, right for
// stereo). Clips are values; playing voices share them through std::shared_ptr so a clip
// lives as long as anything still plays it.
//
// WAV in and out is 16-bit PCM, mono or stereo, at any rate from 1 kHz to 384 kHz. A file that
// is anything else, or whose chunk sizes do not fit its length, is refused with one log line
// naming where it came from.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int MinSampleRate = 1000;
    static constexpr int MaxSampleRate = 384000;

    // An empty clip: no frames, mono, 44.1 kHz.
    AudioClip() = default;
    // Samples interleaved by channel. Channels other than 1 or 2, a rate out of range or a
    // sample count that is not a whole number of frames log and give an empty clip.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    // Parses a WAV file image. `where` names the source in the log line of a refusal.
    static std::optional<AudioClip> FromWav(const uint8_t* data, size_t size,
                                            const std::string& name, const std::string& where);
    static std::optional<AudioClip> FromWav(const std::vector<uint8_t>& bytes,
                                            const std::string& name, const std::string& where);
    // Reads a WAV file; the clip is named after the file without its extension.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);

    // 16-bit PCM WAV; samples beyond -1..1 are clamped.
    std::vector<uint8_t> ToWav() const;
    bool SaveWav(const std::filesystem::path& file) const;

    const std::string& name() const { return clipName; }
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    // Frames (one sample per channel each).
    int samples() const { return static_cast<int>(data.size()) / channelCount; }
    // Seconds.
    double length() const { return static_cast<double>(samples()) / rate; }
    bool Empty() const { return data.empty(); }

    const std::vector<float>& Data() const { return data; }
    // One sample; frames outside the clip read as silence.
    float Sample(int frame, int channel) const;

private:
    std::string clipName;
    int channelCount = 1;
    int rate = 44100;
    std::vector<float> data;
};

}  // namespace engine
