// Fuzzes the colour-tag reader of label text. Besides not crashing, the runs must keep the
// promises of the header: no empty run, no two neighbours of one colour, and together they
// spell exactly the text that StripColorTags shows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_rich_text: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ui::TextRun> runs = engine::ui::ParseColorTags(text);
    std::string shown = engine::ui::StripColorTags(text);
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].text.empty()) Fail("an empty run");
        if (i > 0 && runs[i].color == runs[i - 1].color)
            Fail("two neighbouring runs of one colour");
        joined += runs[i].text;
    }
    if (joined != shown) Fail("the runs do not spell the stripped text");
    if (shown.size() > text.size()) Fail("stripping made the text longer");
    // Text without tags that took effect is its own stripped form.
    if (engine::ui::StripColorTags(shown).size() > shown.size())
        Fail("stripping the stripped text made it longer");
    return 0;
}
