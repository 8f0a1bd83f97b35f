#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace {

// A service that writes its name into a shared log when it goes.
template <char Name>
struct Probe {
    std::string* log;
    explicit Probe(std::string* into) : log(into) {}
    ~Probe() { *log += Name; }
};

TEST(EngineServices, GoInTheReverseOrderOfTheirCreationAndAReplacedOneCountsAsNew) {
    std::string gone;
    {
        engine::Engine engine;
        engine.Set(std::make_unique<Probe<'a'>>(&gone));
        engine.Set(std::make_unique<Probe<'b'>>(&gone));
        engine.Set(std::make_unique<Probe<'c'>>(&gone));
        engine.Set(std::make_unique<Probe<'a'>>(&gone));  // the first 'a' goes now
        EXPECT_EQ(gone, "a");
        ASSERT_NE(engine.Find<Probe<'b'>>(), nullptr);
    }
    EXPECT_EQ(gone, "aacb");
}

}  // namespace
