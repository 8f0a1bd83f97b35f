// Fuzzes the saved gun-skin record ("TattooSkinsData"): what Parse accepts must write back to
// a record that parses to the same skins, and a refused text leaves the output alone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/economy/TattooGunSkinController.h"

namespace {

// Aborting, not returning an error, is what makes libFuzzer count the input as a crash and keep
// it.
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_gun_skin_record: %s\n", what);
    std::abort();
}

// Order counts: the same skins listed in another order are not the same here.
bool Same(const TattooGunSkinController::TattooSkinsData& a,
          const TattooGunSkinController::TattooSkinsData& b) {
    // Comparing the sizes first lets the loop index b with a's positions.
    if (a.saveData.size() != b.saveData.size()) return false;
    for (size_t i = 0; i < a.saveData.size(); ++i)
        if (a.saveData[i].name != b.saveData[i].name ||
            a.saveData[i].purchased != b.saveData[i].purchased)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TattooGunSkinController::TattooSkinsData read;
    // The marker entry lets a refusal be checked: a Parse that cleared, replaced or added to the
    // list before giving up would change its size or first name.
    read.saveData = {{"untouched", true}};
    if (!TattooGunSkinController::Parse(text, read)) {
        if (read.saveData.size() != 1 || read.saveData[0].name != "untouched")
            Fail("a refused record changed the output");
        return 0;
    }
    TattooGunSkinController::TattooSkinsData again;
    // The comparison is between two parsed records, not two texts, so spacing or key order in the
    // input may differ from what ToJson writes.
    if (!TattooGunSkinController::Parse(TattooGunSkinController::ToJson(read), again))
        Fail("a written record does not parse");
    if (!Same(read, again)) Fail("a written record reads back differently");
    return 0;
}
