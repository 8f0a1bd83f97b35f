/*
 * Pins down what a signal does when its handlers change it in the middle of a delivery, and who
 * may be destroyed first. A table of cases runs through one loop, each with a new signal, bag and
 * record of what was heard. Later tests destroy the signal or the connected components themselves.
 * The common rule is that a delivery works on the handlers connected when it began, while
 * connections dropped by a destroyed component are gone before its frame's OnDestroy calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"

using namespace engine;

namespace {

// Each case connects handlers that write their names into `heard`, invokes the signal twice
// (a "|" between the two deliveries) and compares what was heard.
struct Case {
    const char* rule;
    // Runs before the first delivery. Its handlers keep references to all three arguments, so
    // these must live until both deliveries are over.
    std::function<void(Signal<>&, Connections&, std::string& heard)> setUp;
    const char* expected;
};

const Case cases[] = {
    {"delivery order is connection order",
     [](Signal<>& s, Connections& bag, std::string& heard) {
         for (const char* name : {"a", "b", "c"}) s.Connect(bag, [&heard, name] { heard += name; });
     },
     "abc|abc"},
    {"a handler connected during a delivery is first called by the next one",
     [](Signal<>& s, Connections& bag, std::string& heard) {
         s.Connect(bag, [&s, &bag, &heard] {
             heard += "a";
             // True in the first delivery only, as `heard` is already "a|a" in the second. Without
             // the test each delivery would connect one more "n".
             if (heard == "a") s.Connect(bag, [&heard] { heard += "n"; });
         });
     },
     "a|an"},
    {"a handler disconnected during a delivery still hears it, then no more",
     [](Signal<>& s, Connections& bag, std::string& heard) {
         // The first handler needs a connection that is made after it, so both share a holder that
         // is filled in below.
         auto later = std::make_shared<Connection>();
         s.Connect(bag, [later, &heard] {
             heard += "a";
             // "b" is still heard in this delivery because the list was fixed when it began; the
             // second delivery gives "a" alone.
             later->Disconnect();
         });
         *later = s.Connect([&heard] { heard += "b"; });
     },
     "ab|a"},
    {"a handler that disconnects itself runs to its end once",
     [](Signal<>& s, Connections& bag, std::string& heard) {
         Connections* self = &bag;
         s.Connect(bag, [self, &heard, tail = std::string("!")] {
             self->Clear();
             heard += "a" + tail;  // the callable (and its capture) outlives the Clear
         });
     },
     "a!|"},
    {"a delivery started inside a handler sees the list as it is then",
     [](Signal<>& s, Connections& bag, std::string& heard) {
         // The outer delivery writes "a", connects "n" and starts an inner one, which sees both
         // handlers and adds "an". The outer one began without "n" and ends there, so the first
         // half is "aan" and not "aann".
         s.Connect(bag, [&s, &bag, &heard] {
             heard += "a";
             // Stops the recursion: the inner call finds "aa" and returns.
             if (heard != "a") return;
             s.Connect(bag, [&heard] { heard += "n"; });
             s.Invoke();
         });
     },
     "aan|an"},
    {"clearing a bag drops its handlers and those of the bags tied to it",
     [](Signal<>& s, Connections& bag, std::string& heard) {
         // Building the group from `bag` ties it to that bag. The second handler captures the
         // pointer, which keeps the group alive after setUp returns.
         auto group = std::make_shared<Connections>(bag);
         s.Connect(*group, [&heard] { heard += "g"; });
         s.Connect(bag, [group, &bag, &heard] {
             heard += "b";
             bag.Clear();
         });
     },
     "gb|"},
};

TEST(Signal, KeepsItsRulesForChangesDuringADelivery) {
    for (const Case& c : cases) {
        Signal<> signal;
        Connections bag;
        std::string heard;
        c.setUp(signal, bag, heard);
        signal.Invoke();
        heard += "|";
        signal.Invoke();
        EXPECT_EQ(heard, c.expected) << c.rule;
    }
}

TEST(Signal, EitherSideMayGoFirst) {
    std::string heard;
    Connection outlived;
    {
        Signal<int> gone;
        outlived = gone.Connect([&](int v) { heard += std::to_string(v); });
        gone.Invoke(1);
    }
    // The connection notices that its signal has gone and does not hold a dangling link.
    EXPECT_FALSE(outlived.connected());
    outlived.Disconnect();  // the signal is gone: nothing to do

    auto owned = std::make_unique<Signal<>>();
    Connections bag;
    owned->Connect(bag, [&] {
        heard += "a";
        owned.reset();  // the signal goes while it delivers; this delivery ends as it began
    });
    owned->Connect(bag, [&] { heard += "b"; });
    // The first handler destroys the signal, but "b" is still heard since the delivery had begun
    // with both. Together with the "1" from above that makes "1ab".
    owned->Invoke();
    EXPECT_EQ(heard, "1ab");
    // Nobody cleared the bag; its entries stopped counting when the signal went.
    EXPECT_TRUE(bag.Empty());
}

// Two components on one signal; the first is destroyed and the second sends in its OnDestroy.
struct Listener : Component {
    // Static because AddComponent builds the component without arguments; a test must set both
    // before the scene is built, as Awake already uses them.
    static inline Signal<>* signal = nullptr;
    static inline std::string* heard = nullptr;
    std::string name;
    bool sendsWhenDestroyed = false;
    void Awake() override {
        // Passing the component ties the connection to its life, so there is no Disconnect here.
        // The name is read at delivery, which lets the build set it after AddComponent.
        signal->Connect(*this, [this] { *heard += name; });
    }
    void OnDestroy() override {
        if (sendsWhenDestroyed) signal->Invoke();
    }
};

TEST(Signal, AComponentsConnectionsGoBeforeAnyOnDestroyOfItsFrame) {
    Signal<> signal;
    std::string heard;
    Listener::signal = &signal;
    Listener::heard = &heard;
    Engine engine;
    Listener* first = nullptr;
    Listener* second = nullptr;
    engine.scenes().AddToBuild("S", [&](Scene& s) {
        first = &s.CreateObject("A").AddComponent<Listener>();
        first->name = "a";
        second = &s.CreateObject("B").AddComponent<Listener>();
        second->name = "b";
    });
    engine.scenes().LoadScene("S");
    engine.Step(1.0 / 60);
    signal.Invoke();
    EXPECT_EQ(heard, "ab");

    // The sender is `first`, while `second` is destroyed in the same frame. A connection dropped
    // only at its own component's OnDestroy could still let the send reach a component on its way
    // out.
    first->sendsWhenDestroyed = true;
    first->scene().Destroy(first->gameObject());
    second->scene().Destroy(second->gameObject());
    engine.Step(1.0 / 60);
    EXPECT_EQ(heard, "ab");  // the send from OnDestroy reached neither
    EXPECT_TRUE(signal.Empty());

    // Unloading a scene drops every connection of its components too.
    engine.scenes().LoadScene("S");
    engine.Step(1.0 / 60);
    ASSERT_EQ(signal.Count(), 2u);
    // Called directly, with no Step afterwards, so the connections must be gone when Unload
    // returns.
    engine.scenes().current()->Unload();
    EXPECT_TRUE(signal.Empty());
}

}  // namespace
