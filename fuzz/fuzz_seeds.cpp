// Writes the small seed corpora the fuzz targets start from, one folder per target under the
// given output folder:
//
//   fuzz_seeds OUTPUT_FOLDER [SOURCE_FOLDER]
//
// Seeds are made with the engine's own writers where it has one (PNG, WAV), by hand for the
// PNG colour types our encoder never writes, and copied from the repository's catalogues and
// sound recipes when the source folder is given. Not a fuzz target: it runs before them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <zlib.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "engine/input/Recording.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Truncating lets a second run replace the seeds of the first. A file that did not open leaves the
// stream failed and the write without effect, so the one test after it catches that as well.
bool Write(const fs::path& file, const void* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::fprintf(stderr, "fuzz_seeds: could not write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}
bool Write(const fs::path& file, const Bytes& bytes) {
    return Write(file, bytes.data(), bytes.size());
}
// The length comes from the view, so zero bytes inside a text are written too. A bare literal is
// measured up to its first zero byte, which is why seeds holding one pass a string_view with an
// explicit size.
bool Write(const fs::path& file, std::string_view text) {
    return Write(file, text.data(), text.size());
}

// ---- PNG ---------------------------------------------------------------------------------

void PutBigEndian(Bytes& out, uint32_t value) {
    // The shifts run 24, 16, 8, 0, highest byte first: a width of 5 becomes 00 00 00 05.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (24 - 8 * i)));
}

// The length field counts the body alone, while the CRC covers the type and the body. The type
// must have at least four characters, as exactly four are copied.
void PutChunk(Bytes& out, const char* type, const Bytes& body) {
    PutBigEndian(out, static_cast<uint32_t>(body.size()));
    // Kept as an index because the inserts below may move the vector's storage and would leave a
    // pointer dangling.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    // With an empty body, as in IEND, the four type bytes are still there, so out[start] exists.
    uLong crc = crc32(0L, &out[start], static_cast<uInt>(body.size() + 4));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

// A non-interlaced PNG of any colour type and depth, every row with filter `filter` over a
// simple ramp of bytes; a palette picture gets a PLTE of up to four colours and a tRNS.
Bytes HandPng(int width, int height, uint8_t colourType, uint8_t depth, uint8_t filter) {
    // Colour type 2 is RGB, 4 is grey with alpha, 6 is RGBA; grey (0) and palette (3) have one
    // channel.
    int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // Rows are rounded up to whole bytes. Five one-channel pixels at depth 2 take 10 bits, and (10
    // + 7) / 8 gives 2 bytes; five RGB pixels at depth 16 take 240 bits, 30 bytes.
    size_t rowBytes = (static_cast<size_t>(width) * channels * depth + 7) / 8;
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter byte. The ramp after it is not filtered here: it stands
        // as the already filtered data, so the same ramp decodes to other pixels under another
        // filter.
        raw.push_back(filter);
        // Palette rows keep their bytes in 0 to 3, so at depth 8, where a byte is a whole index,
        // none points past the four PLTE entries. Other types use the full byte range, the cast
        // keeping the low eight bits of larger sums.
        for (size_t x = 0; x < rowBytes; ++x)
            raw.push_back(static_cast<uint8_t>(colourType == 3 ? (x + y) % 4 : x * 37 + y * 11));
    }
    // compressBound gives the worst-case size, so compress has room even when the rows do not
    // shrink.
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    // Goes in as the room available and comes back as the bytes used.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    // Without the cut, the unused end of the buffer would follow the zlib stream into IDAT.
    packed.resize(packedSize);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    // The three zeros are the compression method, the filter method and no interlacing; the last
    // must stay 0 because the rows above are laid out in plain order. The header comes to 4 + 4 +
    // 5 = 13 bytes.
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    // The palette and transparency chunks must stand before IDAT, and PLTE before tRNS. Types 4
    // and 6 match no branch: they carry their own alpha, and PNG forbids tRNS for them.
    if (colourType == 3 && depth == 1) {
        // A palette may not hold more entries than the depth can index.
        PutChunk(png, "PLTE", {0, 0, 0, 255, 255, 255});
        PutChunk(png, "tRNS", {0});
    } else if (colourType == 3) {
        PutChunk(png, "PLTE", {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
        // One alpha for each palette entry from the first: entry 0 is transparent, entry 1 half
        // so, and the entries beyond the list stay opaque.
        PutChunk(png, "tRNS", {0, 128});
    } else if (colourType == 0) {
        // For grey pictures tRNS names one transparent level as a 16-bit number whatever the
        // depth, here level 1. At depth 1 that is white.
        PutChunk(png, "tRNS", {0, 1});
    } else if (colourType == 2) {
        // Three 16-bit numbers name the one transparent colour: red 1, green 2, blue 3.
        PutChunk(png, "tRNS", {0, 1, 0, 2, 0, 3});
    }
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

void PngSeeds(const fs::path& folder) {
    engine::Texture small(3, 2);
    small.SetPixel32(0, 0, {255, 0, 0, 255});
    small.SetPixel32(2, 1, {0, 0, 255, 128});
    // The same picture goes through both encoder settings, giving the fuzzer two encodings of
    // equal pixels.
    Write(folder / "encoded_3x2.png", engine::EncodePng(small));
    Write(folder / "encoded_3x2_fast.png", engine::EncodePng(small, engine::PngOptions::Fast()));
    Write(folder / "encoded_1x1.png", engine::EncodePng(engine::Texture(1, 1)));

    struct Kind {
        uint8_t colourType, depth;
    };
    // These fifteen pairs are all the combinations of colour type and depth that PNG allows.
    const Kind kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    // Five pixels do not fill whole bytes at the low depths, so those rows end in padding bits: at
    // depth 4, 20 bits sit in 3 bytes.
    for (const Kind& kind : kinds) {
        std::string name = "type" + std::to_string(kind.colourType) + "_depth" +
                           std::to_string(kind.depth);
        Write(folder / (name + ".png"), HandPng(5, 3, kind.colourType, kind.depth, 0));
    }
    // Filter 0 is covered by the pictures above. Four rows give the filters that look upwards both
    // a first row, with nothing above it, and rows that have a neighbour there.
    for (uint8_t filter = 1; filter <= 4; ++filter)
        Write(folder / ("rgba_filter" + std::to_string(filter) + ".png"),
              HandPng(4, 4, 6, 8, filter));
}

// ---- WAV ---------------------------------------------------------------------------------

void PutLittleEndian(Bytes& out, uint32_t value, int bytes) {
    // Lowest byte first: 22050 is 0x5622, written in four bytes as 22 56 00 00. With fewer bytes
    // the high part of the value is dropped, and bytes may not exceed 4.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A stereo file in the extensible format with a LIST chunk of odd length before the samples,
// the shape other tools write and ours does not.
Bytes ExtensibleWav() {
    Bytes body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The fmt size must match what follows: 16 bytes of basic fields, 2 for the extension's length
    // and 22 of extension make 40.
    PutLittleEndian(body, 40, 4);
    // This tag says that the real format is found in the sub-format GUID further on.
    PutLittleEndian(body, 0xFFFE, 2);
    PutLittleEndian(body, 2, 2);
    PutLittleEndian(body, 22050, 4);
    // Bytes a second, which must agree with the next field: a stereo frame of 16-bit samples is 2
    // * 2 = 4 bytes, so 22050 * 4 = 88200.
    PutLittleEndian(body, 22050 * 4, 4);
    PutLittleEndian(body, 4, 2);
    PutLittleEndian(body, 16, 2);
    PutLittleEndian(body, 22, 2);
    PutLittleEndian(body, 16, 2);
    // The channel mask: bits 0 and 1 are front left and front right.
    PutLittleEndian(body, 3, 4);
    // The sub-format GUID: PCM's tag, then the fixed tail every such GUID shares.
    PutLittleEndian(body, 1, 2);
    // These 14 bytes and the 2 of the tag make up the 16 of the GUID.
    body.insert(body.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                             0x38, 0x9B, 0x71});
    body.insert(body.end(), {'L', 'I', 'S', 'T'});
    // The size says 3 though four bytes follow: RIFF pads an odd chunk with one byte it does not
    // count. A reader that forgets the padding looks for the data chunk one byte early.
    PutLittleEndian(body, 3, 4);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    // Four samples of two bytes, which is two stereo frames.
    PutLittleEndian(body, 8, 4);
    // The samples include both 16-bit limits. The cast gives the two's complement bits, so -1000
    // becomes 0xFC18 and is written as 18 FC.
    for (int16_t sample : {1000, -1000, 32767, -32768}) PutLittleEndian(body, uint16_t(sample), 2);
    Bytes wav = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the tag and the size field themselves: the body is 80 bytes and the
    // file 88.
    PutLittleEndian(wav, static_cast<uint32_t>(body.size()), 4);
    wav.insert(wav.end(), body.begin(), body.end());
    return wav;
}

void WavSeeds(const fs::path& folder) {
    // The mono samples reach full scale on both sides, the stereo clip holds two frames, and the
    // last clip has no samples at all.
    engine::AudioClip mono("mono", 1, 8000, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f});
    engine::AudioClip stereo("stereo", 2, 44100, {0.25f, -0.25f, 0.75f, -0.75f});
    engine::AudioClip empty("empty", 1, 1000, {});
    Write(folder / "mono_8k.wav", mono.ToWav());
    Write(folder / "stereo_44k.wav", stereo.ToWav());
    Write(folder / "empty_1k.wav", empty.ToWav());
    Write(folder / "extensible_list.wav", ExtensibleWav());
}

// ---- Text seeds --------------------------------------------------------------------------

void ScriptSeeds(const fs::path& folder) {
    Write(folder / "basic.txt",
          "# start-up\nseed 7\nscreen 1080 1920\nframes 3\nwait 0.5\n"
          "down 10 20\nmove 30 40\nup\ndrag 0 0 100 200 0.25\nhold 5 5 1\nkey Escape\n"
          "quit\n");
    // Covers what makes splitting hard: escaped quotes inside a quoted word, two spaces that must
    // survive within quotes, a comment after a command and a carriage return at the end of the
    // last line.
    Write(folder / "store.txt",
          "kv set coins int 40\nkv set name string \"Ink \\\"Row\\\"\"\nexpect kv coins 40\n"
          "expect active Canvas/Home yes\nuntil active Canvas/Home 2\nclick Canvas/Home/Play\n"
          "expect text Canvas/Label \"Hello  there\"  # a comment\nscreenshot out.png\r\n");
    Write(folder / "ads.txt",
          "ads init\nads ready\nads ready rewarded\nads unready interstitial\n"
          "ads fail-load\nads fail-display rewarded\nads finish\nads close-early\n");
    // The quote is never closed, which starts the fuzzer near the refusal path, where fuzz_script
    // wants a reason that names the line.
    Write(folder / "bad_quote.txt", "click \"Canvas/unterminated\n");
    // Spellings that C's number readers accept but a script may not: exponent, hexadecimal, nan
    // and inf. fuzz_script fails if a number it gets back is not finite.
    Write(folder / "numbers.txt", "wait 1e3\nframes 0x10\nseed -5\nwait nan\nwait inf\n");
}

void RecordingSeeds(const fs::path& folder) {
    // Has the same keys in the same order as the header fuzz_recording writes for its round trip.
    // Format and build come from the engine, so this seed stays current when either changes.
    std::string header = std::string("{\"recording\":\"vellum-row\",\"format\":") +
                         std::to_string(engine::Recording::Format) + ",\"build\":\"" +
                         engine::BuildVersion() + "\",\"seed\":42}\n";
    engine::InputFrame taps{0.016667,
                            {engine::InputEvent::ScreenSize({450, 975}),
                             engine::InputEvent::Down({120.5f, 300}),
                             engine::InputEvent::Move({130, 310}), engine::InputEvent::Up()}};
    engine::InputFrame keys{0.02,
                            {engine::InputEvent::KeyPress(engine::Key::Escape),
                             engine::InputEvent::FocusChange(false),
                             engine::InputEvent::PauseChange(true)}};
    // Two frames with events, then one built from {} with neither a time nor events given.
    Write(folder / "session.jsonl", header + engine::FrameToJson(taps) + "\n" +
                                        engine::FrameToJson(keys) + "\n" +
                                        engine::FrameToJson({}) + "\n");
    // A header with no frame lines after it.
    Write(folder / "header_only.jsonl", header);
    // Written out by hand so that the format and build stay fixed whatever the engine's own are.
    Write(folder / "other_build.jsonl",
          "{\"recording\":\"vellum-row\",\"format\":1,\"build\":\"0.0.0\",\"seed\":1}\n");
    // A good header followed by a press with one number, where a position needs two.
    Write(folder / "bad_frame.jsonl", header + "{\"dt\":0.01,\"in\":[[\"down\",1]]}\n");
}

void RichTextSeeds(const fs::path& folder) {
    Write(folder / "one.txt", "<color=#FF0000>red</color> plain");
    // Mixes eight-digit and lower-case six-digit colours, with plain text before and between the
    // tags.
    Write(folder / "alpha.txt", "a<color=#00FF0080>half</color>b<color=#0000ff>c</color>");
    Write(folder / "nested.txt", "<color=#112233>out <color=#445566>in</color> out</color>");
    // Starts with a closing tag that has nothing to close and leaves a colour open at the end,
    // with a tag of another kind and a colour given by name in between.
    Write(folder / "unmatched.txt", "</color><color=#ABCDEF>open <b>bold</b> <color=red>x");
    // Two and seven digits, neither of them the six or eight used in the seeds above.
    Write(folder / "short_hex.txt", "<color=#12>no</color><color=#1234567>no</color>");
}

void CatalogueSeeds(const fs::path& folder) {
    // One document with every top-level list filled except seasonTattoos, so mutations can reach
    // deep fields at once. It varies the details on purpose: paths with different leading folders
    // or none, a whole and a fractional star count, skin tones of six and eight digits, both
    // unlock types, and a number among the bad responses.
    Write(folder / "all_kinds.json", R"({
  "tattoos": [{
    "name": "Flash", "starsRequired": 0,
    "firstOnBoardingTattoo": {"tattoo": {"path": "Art/Resources/a.png"},
      "outline": {"path": "Art/Resources/a.png"}, "mask": {"path": ""},
      "gunWidthSelection": "Medium", "baseColorSelection": "Black"},
    "fillOnBoardingTattoo": {"tattoo": {"path": "Resources/Tattoos/b.png"},
      "outline": {"path": "Resources/Tattoos/b.png"}, "mask": {"path": "Resources/a.png"},
      "gunWidthSelection": "Big", "baseColorSelection": "Red"},
    "tattoos": [{"tattoo": {"path": "Resources/a.png"}, "outline": {"path": "Resources/a.png"},
      "mask": {"path": "Resources/a.png"}, "gunWidthSelection": "Small",
      "baseColorSelection": "Aqua"}]}],
  "seasonTattoos": [],
  "vipTattoos": {"name": "Vip", "starsRequired": 3.5,
    "firstOnBoardingTattoo": {"tattoo": {"path": ""}, "outline": {"path": ""},
      "mask": {"path": ""}, "gunWidthSelection": "Small", "baseColorSelection": "Pink"},
    "fillOnBoardingTattoo": {"tattoo": {"path": ""}, "outline": {"path": ""},
      "mask": {"path": ""}, "gunWidthSelection": "Small", "baseColorSelection": "Pink"},
    "tattoos": [{"tattoo": {"path": "Resources/Tattoos/b.png"},
      "outline": {"path": "Resources/Tattoos/b.png"}, "mask": {"path": "Resources/a.png"},
      "gunWidthSelection": "Medium", "baseColorSelection": "Brown"}]},
  "characters": [{"charName": "Ada", "id": "ada", "isVip": false,
    "charIcon": "Characters/c", "bubbleImg": "a", "skinTone": "#E0B090",
    "poses": {"stand": "Characters/c", "walkA": "a", "walkB": "a", "sit": "Characters/c"},
    "tattoos": [{"area": "Arm", "skin": "Characters/c"}]}],
  "vip": [{"charName": "Bo", "id": "bo", "isVip": true, "charIcon": "a", "bubbleImg": "a",
    "skinTone": "#A07050FF",
    "poses": {"stand": "a", "walkA": "a", "walkB": "a", "sit": "a"},
    "tattoos": [{"area": "Back", "skin": "a"}]}],
  "tattooGunSkins": [{"name": "Classic", "skin": {"path": "Resources/a.png"},
    "skinIcon": "Tattoos/b", "unlockType": "Currency", "price": 100, "adsToUnlock": 0},
    {"name": "Ad", "skin": {"path": "Resources/a.png"}, "skinIcon": "a",
    "unlockType": "RewardedAd", "price": 0, "adsToUnlock": 3}],
  "perfectResponses": ["Wow!", "Perfect"], "goodResponses": ["Nice"], "badResponses": [7]
})");
    // Another shape of the same vocabulary: each tattoo here is a request with a perfect, a good
    // and a bad picture, not a single drawing.
    Write(folder / "requests.json", R"({"perfectResponses": ["Yes"], "goodResponses": ["Ok"],
  "badResponses": ["No"], "tattoos": [{"requestTitle": "A star",
  "perfectTattoo": {"tattoo": {"path": "Resources/a.png"}, "outline": {"path": ""},
    "mask": {"path": ""}, "gunWidthSelection": "Big", "baseColorSelection": "Gray"},
  "goodTattoo": {"tattoo": {"path": "Resources/a.png"}, "outline": {"path": ""},
    "mask": {"path": ""}, "gunWidthSelection": "Big", "baseColorSelection": "Green"},
  "badTattoo": {"tattoo": {"path": "Resources/a.png"}, "outline": {"path": ""},
    "mask": {"path": ""}, "gunWidthSelection": "Big", "baseColorSelection": "White"}}]})");
    // Valid JSON whose root is a list, so it gets past the JSON reader and tests the check on the
    // root.
    Write(folder / "not_object.json", "[1, 2, 3]");
}

void SoundRecipeSeeds(const fs::path& folder) {
    // A single layer that carries a filter, an envelope, a pitch slide and a tremolo together.
    Write(folder / "tone.json", R"({"sampleRate": 22050, "channels": 2, "duration": 0.2,
  "layers": [{"type": "tone", "frequency": 440, "pan": -0.5,
    "filter": {"type": "lowpass", "cutoff": 2000, "cutoffEnd": 500, "q": 1},
    "voice": {"wave": "square", "partials": [[1, 1], [2, 0.5]], "partialDamping": 3,
      "detune": 5, "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.05},
      "pitch": {"from": 2, "to": 1, "time": 0.1}, "tremolo": {"rate": 6, "depth": 0.3}}}]})");
    // Gives bpm and beats where the tone gives a duration, and writes notes in four ways: by name,
    // by number, as a list of names and by frequency.
    Write(folder / "sequence.json", R"({"bpm": 84, "beats": 8, "loop": true, "gain": 0.8,
  "layers": [{"type": "sequence", "seed": 3, "repeat": 2, "every": 4,
    "voice": {"wave": "noise"},
    "notes": [{"at": 0, "note": "F3", "length": 0.5}, {"at": 1, "note": 53, "velocity": 0.7},
      {"at": 2, "note": ["F#2", "Bb3", "A4"], "strum": 0.02}, {"at": 3, "frequency": 220}]}]})");
    // Once read past the end of its list.
    Write(folder / "empty_notes.json",
          R"({"duration": 0.1, "layers": [{"type": "sequence", "notes": []}]})");
}

void BuildSettingsSeeds(const fs::path& folder) {
    Write(folder / "empty_object.json", "{}");
    Write(folder / "limits.json", R"({"analyticsLogLimitBytes": 4096, "savedCustomersLimit": 3,
  "storeAddressIos": "https://example.invalid/app", "storeAddressAndroid": "ftp://no"})");
    // A negative limit, a fractional one and a number where a text belongs.
    Write(folder / "bad_limits.json",
          R"({"analyticsLogLimitBytes": -1, "savedCustomersLimit": 1.5, "sdkKey": 7})");
    // The two event tokens differ in length, six characters against eight, to start the fuzzer on
    // both sides of a length check.
    Write(folder / "tokens.json",
          R"({"attributionAppToken": "abcdefghijkl", "attributionEventTokens":
  {"level_achieved_1": "abc123", "level_achieved_5": "TOOLONG1"}, "mrecAdUnitId": "0123456789abcdef"})");
}

void GunSkinRecordSeeds(const fs::path& folder) {
    Write(folder / "starter.json", R"({"saveData":[{"name":"TG_01","purchased":true}]})");
    Write(folder / "two.json", R"({"saveData":[{"name":"TG_01","purchased":true},
  {"name":"TG_07","purchased":false}]})");
    // When this is accepted, the round trip must give back an empty list too.
    Write(folder / "empty_list.json", R"({"saveData":[]})");
    // The keys are right but both values have the wrong type, which gets past the lookup by name.
    Write(folder / "wrong_types.json", R"({"saveData":[{"name":3,"purchased":"yes"}]})");
    Write(folder / "not_json.json", "saveData: TG_01");
}

void SetupFileSeeds(const fs::path& folder) {
    // The ids match the customers fuzz_setup_file creates: "mia" has two tattoo areas and "ama"
    // one. That target puts one drawing in the folder, so "ama" already has as many drawings as
    // areas.
    Write(folder / "known.txt", "mia");
    Write(folder / "full.txt", "ama");
    Write(folder / "unknown.txt", "nobody");
    // fuzz_setup_file compares the returned id with the whole file, newline included, so reading
    // this as "mia" would count as a failure.
    Write(folder / "newline.txt", "mia\n");
    Write(folder / "empty.txt", "");
    // The explicit 5 keeps the bytes after the embedded zero; without it only "m" would be
    // written.
    Write(folder / "binary.bin", std::string_view("m\0ia\xff", 5));
}

// Byte 0: bit 0 the type text ("int" or "string"), the rest the kind of value; then the value.
void StoreValueSeeds(const fs::path& folder) {
    // The kind is pick without its lowest bit: 5 is binary 101, so type "string" and kind 2, while
    // 4 is the same kind under "int".
    auto seed = [&](const char* name, uint8_t pick, std::string_view value) {
        std::string bytes(1, static_cast<char>(pick));
        bytes += value;
        Write(folder / name, bytes);
    };
    // Eight bytes, lowest first, which is 2. The size is spelled out because the value is mostly
    // zero bytes.
    seed("int_two", 0, std::string_view("\x02\0\0\0\0\0\0\0", 8));
    // The set bit is in the fifth byte, making 4294967296, one more than 32 bits can hold.
    seed("int_huge", 0, std::string_view("\0\0\0\0\x01\0\0\0", 8));
    // The bytes of the double 3.5, 0x400C000000000000, lowest first.
    seed("real_three_and_a_half", 2, std::string_view("\0\0\0\0\0\0\x0c\x40", 8));
    seed("text_in_int", 4, "abc");
    seed("text", 5, "THE NOOB");
    // The lowest signed 64-bit number as text; its positive counterpart does not fit the type,
    // which catches readers that negate after parsing.
    seed("cash_text", 5, "-9223372036854775808");
    seed("blob", 6, "\x89PNG");
    seed("null_string", 9, "");
}

// ---- Copies from the repository ----------------------------------------------------------

void CopyJson(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // With an error code, a source folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        if (entry.path().extension() != ".json") continue;
        // The prefix keeps a copied file from replacing a handmade seed of the same name, such as
        // tone.json.
        fs::copy_file(entry.path(), to / ("repo_" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing, error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER [SOURCE_FOLDER]\n");
        return 2;
    }
    engine::Log::SetEcho(false);
    fs::path out = argv[1];
    struct Target {
        const char* name;
        void (*write)(const fs::path&);
    };
    // The names become the corpus folders and are repeated in the CopyJson calls below, so a
    // renamed target has to change in both places.
    const Target targets[] = {{"fuzz_png", PngSeeds},
                              {"fuzz_wav", WavSeeds},
                              {"fuzz_script", ScriptSeeds},
                              {"fuzz_recording", RecordingSeeds},
                              {"fuzz_rich_text", RichTextSeeds},
                              {"fuzz_catalogue", CatalogueSeeds},
                              {"fuzz_sound_recipe", SoundRecipeSeeds},
                              {"fuzz_build_settings", BuildSettingsSeeds},
                              {"fuzz_gun_skin_record", GunSkinRecordSeeds},
                              {"fuzz_setup_file", SetupFileSeeds},
                              {"fuzz_store_values", StoreValueSeeds}};
    for (const Target& target : targets) {
        // Must come before the writer, since opening a file for output does not create its folder.
        // A folder left from an earlier run is no error.
        fs::create_directories(out / target.name);
        target.write(out / target.name);
    }
    // Runs after the loop because the copies go into folders made there. The config files serve
    // two targets, as each reads the same JSON in its own way.
    if (argc >= 3) {
        fs::path source = argv[2];
        CopyJson(source / "assets" / "config", out / "fuzz_catalogue");
        CopyJson(source / "assets" / "sound", out / "fuzz_sound_recipe");
        CopyJson(source / "assets" / "config", out / "fuzz_build_settings");
    }
    return 0;
}
