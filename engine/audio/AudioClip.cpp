/*
 * Converts between WAV file images and clips of interleaved float samples. Load reads a whole file
 * into bytes and passes them to FromWav, which walks the RIFF chunks, has CheckFormat vet the fmt
 * chunk and scales the 16-bit samples to floats. The result goes through the public constructor,
 * so parsed and hand-made clips obey the same rules. ToWav does the reverse with the Put helpers,
 * and SaveWav writes its bytes out. Numbers are assembled byte by byte in little-endian order, so
 * neither the host's byte order nor the alignment of the input matters.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr int BytesPerSample = 2;

// Each byte is widened before its shift. Otherwise p[3] would be promoted to a signed int, and a
// value of 128 or more would be shifted into the sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Logs the reason and returns the empty optional, so every check in FromWav can end in a single
// return statement.
std::optional<AudioClip> Refuse(const std::string& where, const std::string& why) {
    Log::Error("AudioClip: " + where + " is not a usable WAV file: " + why);
    return std::nullopt;
}

// The fmt fields FromWav needs later. The zeros are never used for decoding, because FromWav
// refuses a file in which no fmt chunk passed CheckFormat.
struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Empty when the format is one we play; otherwise the reason it is not.
std::string CheckFormat(const uint8_t* chunk, uint32_t size, Format& format) {
    // The last field read below is the two bytes at offset 14, so 16 bytes are the least that can
    // be parsed.
    if (size < 16) return "fmt chunk of " + std::to_string(size) + " bytes is too short";
    uint16_t tag = ReadU16(chunk);
    if (tag == FormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40) return "extensible fmt chunk is too short";
        tag = ReadU16(chunk + 24);
    }
    if (tag != FormatPcm) return "format " + std::to_string(tag) + " is not PCM";
    format.channels = ReadU16(chunk + 2);
    format.sampleRate = ReadU32(chunk + 4);
    format.blockAlign = ReadU16(chunk + 12);
    format.bits = ReadU16(chunk + 14);
    if (format.bits != 16) return std::to_string(format.bits) + "-bit samples (16-bit expected)";
    if (format.channels != 1 && format.channels != 2)
        return std::to_string(format.channels) + " channels (mono or stereo expected)";
    // Passing this range check also makes the later conversion of the rate to int lossless.
    if (format.sampleRate < uint32_t(AudioClip::MinSampleRate) ||
        format.sampleRate > uint32_t(AudioClip::MaxSampleRate))
        return "sample rate " + std::to_string(format.sampleRate) + " Hz is out of range";
    // Only 2 (mono) or 4 (stereo) gets past this point, so FromWav can divide by blockAlign
    // without meeting zero.
    if (format.blockAlign != format.channels * BytesPerSample)
        return "block align " + std::to_string(format.blockAlign) + " does not match " +
               std::to_string(format.channels) + " channels of 16 bits";
    return {};
}

}  // namespace

// The members are set only after all three checks pass. A refused clip keeps its name but stays at
// the defaults of one channel, 44100 Hz and no data, so samples() and length() never divide by
// zero.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : clipName(std::move(name)) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + clipName + "': " + std::to_string(channels) +
                   " channels (mono or stereo expected); the clip is empty");
        return;
    }
    if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) {
        Log::Error("AudioClip '" + clipName + "': sample rate " + std::to_string(sampleRate) +
                   " Hz is out of range; the clip is empty");
        return;
    }
    if (samples.size() % size_t(channels) != 0) {
        Log::Error("AudioClip '" + clipName + "': " + std::to_string(samples.size()) +
                   " samples are not a whole number of frames; the clip is empty");
        return;
    }
    channelCount = channels;
    rate = sampleRate;
    data = std::move(samples);
}

std::optional<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes,
                                            const std::string& name, const std::string& where) {
    return FromWav(bytes.data(), bytes.size(), name, where);
}

// Walks the chunks first and decodes afterwards, so fmt and data may come in either order and
// unknown chunks are skipped. A data chunk of zero bytes is accepted and gives an empty clip.
std::optional<AudioClip> AudioClip::FromWav(const uint8_t* bytes, size_t size,
                                            const std::string& name, const std::string& where) {
    if (bytes == nullptr || size < 12) return Refuse(where, "shorter than a WAV header");
    if (!TagIs(bytes, "RIFF") || !TagIs(bytes + 8, "WAVE"))
        return Refuse(where, "no RIFF/WAVE header");
    // The RIFF size leaves out its own 8-byte header. The sum is 64-bit so that a size near the
    // 32-bit limit cannot wrap to a small number and pass the next check. Bytes after riffEnd are
    // ignored.
    uint64_t riffEnd = uint64_t(ReadU32(bytes + 4)) + 8;
    if (riffEnd > size)
        return Refuse(where, "RIFF size " + std::to_string(riffEnd) + " is larger than the " +
                                 std::to_string(size) + " bytes read");

    Format format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    uint32_t sampleBytes = 0;
    uint64_t pos = 12;
    while (pos + 8 <= riffEnd) {
        const uint8_t* chunk = bytes + pos;
        uint32_t chunkSize = ReadU32(chunk + 4);
        std::string id(reinterpret_cast<const char*>(chunk), 4);
        // The loop condition guarantees pos + 8 <= riffEnd, so this subtraction cannot go below
        // zero. Comparing with what is left, not adding to pos, keeps the samples pointer within
        // the buffer.
        if (chunkSize > riffEnd - pos - 8)
            return Refuse(where, "chunk '" + id + "' of " + std::to_string(chunkSize) +
                                     " bytes runs past the end of the file");
        // The first fmt and the first data chunk count; later duplicates are stepped over like any
        // unknown chunk.
        if (id == "fmt " && !haveFormat) {
            std::string problem = CheckFormat(chunk + 8, chunkSize, format);
            if (!problem.empty()) return Refuse(where, problem);
            haveFormat = true;
        } else if (id == "data" && samples == nullptr) {
            samples = chunk + 8;
            sampleBytes = chunkSize;
        }
        // Chunks are padded to an even length.
        pos += 8 + uint64_t(chunkSize) + (chunkSize & 1);
    }
    if (!haveFormat) return Refuse(where, "no fmt chunk");
    if (samples == nullptr) return Refuse(where, "no data chunk");
    if (sampleBytes % format.blockAlign != 0)
        return Refuse(where, "data chunk of " + std::to_string(sampleBytes) +
                                 " bytes is not a whole number of frames");

    std::vector<float> values(sampleBytes / BytesPerSample);
    // The cast to int16_t restores the sign: bytes 00 C0 read as 49152, become -16384 and give
    // -0.5. Dividing by 32768 maps the range to -1 up to just under 1.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(int16_t(ReadU16(samples + i * BytesPerSample))) / 32768.0f;
    return AudioClip(name, format.channels, int(format.sampleRate), std::move(values));
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: cannot open " + file.string());
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto clip = FromWav(bytes, file.stem().string(), file.string());
    if (!clip) return nullptr;
    return std::make_shared<const AudioClip>(std::move(*clip));
}

std::vector<uint8_t> AudioClip::ToWav() const {
    uint32_t dataBytes = uint32_t(data.size() * BytesPerSample);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // 36 is the 4 bytes of "WAVE", the 24 of the whole fmt chunk and the 8 of the data header.
    // With the 8 bytes of the RIFF header itself that makes the 44 reserved above.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FormatPcm);
    PutU16(out, uint16_t(channelCount));
    PutU32(out, uint32_t(rate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    PutU32(out, uint32_t(rate * channelCount * BytesPerSample));
    PutU16(out, uint16_t(channelCount * BytesPerSample));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float v : data) {
        // The same factor as in FromWav, so a 16-bit sample survives a round trip unchanged. NaN
        // and infinities become silence, since clamp would let a NaN through to the integer cast.
        float scaled = std::round((std::isfinite(v) ? v : 0.0f) * 32768.0f);
        // 1.0 scales to 32768, one more than int16_t holds, and is written as 32767.
        PutU16(out, uint16_t(int16_t(std::clamp(scaled, -32768.0f, 32767.0f))));
    }
    return out;
}

bool AudioClip::SaveWav(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes = ToWav();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in its failed state and turns the write into a no-op, so
    // this one test reports both.
    if (!out) {
        Log::Error("AudioClip '" + clipName + "': cannot write " + file.string());
        return false;
    }
    return true;
}

// A channel the clip lacks also reads as 0: channel 1 of a mono clip is silent, not a copy of
// channel 0. In stereo, frame 3 of channel 1 is data[3 * 2 + 1], the eighth value.
float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= samples() || channel < 0 || channel >= channelCount) return 0.0f;
    return data[size_t(frame) * size_t(channelCount) + size_t(channel)];
}

}  // namespace engine
