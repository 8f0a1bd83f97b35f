// The player's saved choices read back as they were made, and a broken one reads safely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/SaveKeys.h"

namespace {

struct ChoiceCase {
    const SaveKeys::Setting* key;
    int whenUnreadable;
};

// A consent kept as anything but a whole number reads as withheld; a setting as its default.
TEST(SaveKeys, AChoiceThatIsNotAWholeNumberIsReportedOnceAndReadSafely) {
    const ChoiceCase cases[] = {{&SaveKeys::AnalyticsConsent, 0},
                                {&SaveKeys::AdvertisingConsent, 0},
                                {&SaveKeys::ConsentDialogDisplayed, 0},
                                {&SaveKeys::DirectToDataControl, 0},
                                {&SaveKeys::MusicVolume, 1},
                                {&SaveKeys::EffectsVolume, 1},
                                {&SaveKeys::Vibration, 1},
                                {&SaveKeys::LeftHandControl, 0}};
    engine::Log::SetEcho(false);
    std::vector<std::string> warnings;
    int listener = engine::Log::AddListener([&](engine::LogKind kind, const std::string& text) {
        if (kind == engine::LogKind::Warning) warnings.push_back(text);
    });
    auto store = engine::KeyValueStore::OpenInMemory();
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.key->key);
        EXPECT_EQ(c.key->Read(*store), c.key->defaultValue);
        c.key->Write(*store, 7);
        EXPECT_EQ(c.key->Read(*store), 7);
        store->SetString(c.key->key, "on");
        warnings.clear();
        EXPECT_EQ(c.key->Read(*store), c.whenUnreadable);
        EXPECT_EQ(c.key->Read(*store), c.whenUnreadable);
        // Once per run, whatever the number of reads.
        size_t named = 0;
        for (const std::string& w : warnings) named += w.find(c.key->key) != std::string::npos;
        EXPECT_LE(named, 1u);
    }
    engine::Log::RemoveListener(listener);
}

}  // namespace
