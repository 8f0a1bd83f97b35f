/*
 * Pins down how the static GameEvents bus delivers messages: the order of receivers, publishing
 * and subscribing from inside a handler, a handler that throws, and what Init and Dispose do to
 * subscriptions. All the tests share one static bus, so the fixture starts and disposes of it
 * around each of its tests, while the plain TEST cases call Init and Dispose themselves. Handlers
 * write into locals captured by reference, and the checks read them as soon as Publish returns, so
 * the tests rely on delivery being synchronous.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/base/GameEvents.h"

namespace {

using Events = GameEvents;

struct GameEventsTest : ::testing::Test {
    // Holds the fixture's subscriptions. It is destroyed after TearDown has run, so the
    // connections outlive the bus they were made on.
    engine::Connections owner;
    void SetUp() override { GameEvents::Init(); }
    void TearDown() override { GameEvents::Dispose(); }
};

// Collects the log lines written while it lives.
struct AllLogLines {
    // Declared before id because id's initializer registers the listener, which may write here
    // from that moment on.
    std::vector<std::pair<engine::LogKind, std::string>> lines;
    int id;
    // The listener keeps this object's address, so the object has to stay where it was constructed
    // until the destructor removes the listener.
    AllLogLines()
        : id(engine::Log::AddListener([this](engine::LogKind kind, const std::string& text) {
              lines.emplace_back(kind, text);
          })) {}
    ~AllLogLines() { engine::Log::RemoveListener(id); }
};

TEST_F(GameEventsTest, SubscribersHearAMessageInTheOrderTheySubscribed) {
    std::vector<std::string> heard;
    // who is captured by value because the loop variable changes on each pass; the literals it
    // points to outlive the handlers.
    for (const char* who : {"first", "second", "third"})
        GameEvents::Receive<Events::TattooCompleted>().Subscribe(
            owner, [&heard, who](const Events::TattooCompleted&) { heard.push_back(who); });

    GameEvents::Publish(Events::TattooCompleted{});

    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(GameEventsTest, AHandlersOwnPublishIsDeliveredBeforeTheOuterDeliveryGoesOn) {
    // The home overlay relays CharacterLeave from inside BackFromDrwaing.
    std::vector<std::string> heard;
    GameEvents::Receive<Events::BackFromDrwaing>().Subscribe(
        owner, [&](const Events::BackFromDrwaing& m) {
            heard.push_back("overlay");
            // A nested publish, made while the outer message still has one receiver to go.
            GameEvents::Publish(Events::CharacterLeave{m.stars});
        });
    GameEvents::Receive<Events::CharacterLeave>().Subscribe(
        owner, [&](const Events::CharacterLeave& m) {
            // std::to_string(0.75f) gives "0.750000", and the first four characters are "0.75".
            heard.push_back("customer leaves " + std::to_string(m.stars).substr(0, 4));
        });
    // Subscribed after the relaying handler on purpose: a bus that queued nested messages would
    // put "later receiver" ahead of "customer leaves 0.75".
    GameEvents::Receive<Events::BackFromDrwaing>().Subscribe(
        owner, [&](const Events::BackFromDrwaing&) { heard.push_back("later receiver"); });

    GameEvents::Publish(Events::BackFromDrwaing{0.75f});

    EXPECT_EQ(heard,
              (std::vector<std::string>{"overlay", "customer leaves 0.75", "later receiver"}));
}

TEST_F(GameEventsTest, AHandlerSubscribedDuringADeliveryHearsFromTheNextPublishOn) {
    int lateCalls = 0;
    int outerCalls = 0;
    GameEvents::Receive<Events::BackToHome>().Subscribe(owner, [&](const Events::BackToHome&) {
        ++outerCalls;
        // Each outer call adds one more late handler, so the receiver list grows while it is being
        // delivered to.
        GameEvents::Receive<Events::BackToHome>().Subscribe(
            owner, [&](const Events::BackToHome&) { ++lateCalls; });
    });

    GameEvents::Publish(Events::BackToHome{});
    EXPECT_EQ(lateCalls, 0);

    GameEvents::Publish(Events::BackToHome{});
    EXPECT_EQ(outerCalls, 2);
    EXPECT_EQ(lateCalls, 1);  // the one added in the first delivery; the second's waits
}

TEST_F(GameEventsTest, AFailingHandlerIsLoggedAndTheOtherReceiversStillRun) {
    AllLogLines log;
    std::vector<std::string> heard;
    GameEvents::Receive<Events::TattooScore>().Subscribe(
        owner, [&](const Events::TattooScore&) { heard.push_back("before"); });
    // Sits between two good receivers, so the test shows that the throw neither undoes the earlier
    // call nor stops the later one.
    GameEvents::Receive<Events::TattooScore>().Subscribe(
        owner, [](const Events::TattooScore&) { throw std::runtime_error("no texture"); });
    GameEvents::Receive<Events::TattooScore>().Subscribe(
        owner, [&](const Events::TattooScore&) { heard.push_back("after"); });

    GameEvents::Publish(Events::TattooScore{80});

    EXPECT_EQ(heard, (std::vector<std::string>{"before", "after"}));
    // An assertion rather than an expectation, because the checks below index the first line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, engine::LogKind::Exception);
    // The log line has to name both the message type and the exception's text, so that the failing
    // receiver can be traced.
    EXPECT_NE(log.lines[0].second.find("TattooScore"), std::string::npos);
    EXPECT_NE(log.lines[0].second.find("no texture"), std::string::npos);
}

TEST(GameEventsLifecycle, NothingIsDeliveredOrKeptBeforeInitAndEachInitStartsAFreshBus) {
    // Makes the test independent of whatever state an earlier test left the bus in.
    GameEvents::Dispose();
    AllLogLines log;
    engine::Connections owner;
    int calls = 0;
    EXPECT_FALSE(GameEvents::IsInitialized());
    GameEvents::Publish(Events::CharacterReset{});  // ignored, no crash
    GameEvents::Receive<Events::CharacterReset>().Subscribe(
        owner, [&](const Events::CharacterReset&) { ++calls; });
    // Receive can be tested as a bool, and is false while there is no bus, even after a Subscribe
    // through it.
    EXPECT_FALSE(GameEvents::Receive<Events::CharacterReset>());
    // The early publish, the refused subscription and the bool test together log a single error.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, engine::LogKind::Error);

    GameEvents::Init();
    GameEvents::Receive<Events::CharacterReset>().Subscribe(
        owner, [&](const Events::CharacterReset&) { ++calls; });
    GameEvents::Publish(Events::CharacterReset{});
    EXPECT_EQ(calls, 1);  // the handler offered before Init was never kept

    // A new start of the game scene: the old subscriptions go with the old bus.
    GameEvents::Init();
    // owner is still alive here, yet the count stays at 1: a living connection holder does not
    // carry its handlers over to the new bus.
    GameEvents::Publish(Events::CharacterReset{});
    EXPECT_EQ(calls, 1);

    GameEvents::Dispose();
    GameEvents::Publish(Events::CharacterReset{});
    EXPECT_FALSE(GameEvents::IsInitialized());
}

TEST_F(GameEventsTest, ABusReplacedDuringADeliveryFinishesThatDelivery) {
    std::vector<std::string> heard;
    GameEvents::Receive<Events::RestartLevel>().Subscribe(owner, [&](const Events::RestartLevel&) {
        heard.push_back("first");
        // Replaces the bus while its own receiver list is being walked. The old list must stay
        // valid until the delivery ends, or "second" would be lost.
        GameEvents::Init();
    });
    GameEvents::Receive<Events::RestartLevel>().Subscribe(
        owner, [&](const Events::RestartLevel&) { heard.push_back("second"); });

    GameEvents::Publish(Events::RestartLevel{});

    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST(GameEventsTrace, EveryPublishedMessageReachesTheTraceWithItsFieldsByName) {
    engine::Engine engine;
    std::vector<nlohmann::json> trace;
    engine.SetTraceSink([&](const nlohmann::json& e) { trace.push_back(e); });
    // Handing the engine to Init is what connects the bus to the trace sink set above.
    GameEvents::Init(&engine);

    TattooData data;
    data.tattoo = DynamicSprite("Art/Resources/Tattoos/rose_02.png");
    data.gunWidthSelection = GunWidth::Big;
    data.baseColorSelection = ColorSelection::Red;
    // Nobody listens to any of these: dropped, but still traced.
    GameEvents::Publish(Events::TattooSelected{4, data});
    GameEvents::Publish(Events::AddToWallet{5'000'000'000LL, 2});
    GameEvents::Publish(Events::ShowEmoji{EmojiType::Annoyed});
    GameEvents::Publish(Events::HideTattooRef{});
    // Disposed of while engine is still in scope, since the bus was given its address.
    GameEvents::Dispose();

    ASSERT_EQ(trace.size(), 4u);
    for (auto& e : trace) EXPECT_EQ(e["type"], "message");
    EXPECT_EQ(trace[0]["name"], "TattooSelected");
    EXPECT_EQ(trace[0]["fields"]["index"], 4);
    // A sprite is traced by its bare name: "Art/Resources/Tattoos/rose_02.png" becomes "rose_02".
    EXPECT_EQ(trace[0]["fields"]["tattooData"]["tattoo"], "rose_02");
    // These two selections are traced as numbers, Big and Red both as 2, whereas the emoji type
    // below is traced by name.
    EXPECT_EQ(trace[0]["fields"]["tattooData"]["gunWidthSelection"], 2);
    EXPECT_EQ(trace[0]["fields"]["tattooData"]["baseColorSelection"], 2);
    // Five billion does not fit in 32 bits, so this also shows that the cash field is not narrowed
    // on its way to the trace.
    EXPECT_EQ(trace[1]["fields"]["standard"], 5'000'000'000LL);
    EXPECT_EQ(trace[1]["fields"]["premium"], 2);
    EXPECT_EQ(trace[2]["fields"]["emojiType"], "Annoyed");
    EXPECT_EQ(trace[3]["name"], "HideTattooRef");
    // is_object is checked as well because empty() is also true for a JSON null.
    EXPECT_TRUE(trace[3]["fields"].is_object() && trace[3]["fields"].empty());
}

}  // namespace
