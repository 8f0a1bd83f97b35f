/*
 * Steps small scenes through whole frames and compares the recorded callbacks with exact lists, so
 * the order of phases and the frame in which each callback comes are both pinned. A test hands a
 * builder to Harness, advances with Frames, then reads a log or asks the scene what it can find.
 * Logs are declared ahead of the harness because components write into them while it lives. The
 * later tests turn to paths, world positions and look-ups by type.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace engine;
using enginetest::Harness;
using enginetest::Recorder;
using Strings = std::vector<std::string>;

TEST(ComponentLifecycle, SceneBuildAwakensInBuildOrderThenStartsBeforeFirstUpdate) {
    Strings log;
    Harness h([&](Scene& s) {
        s.CreateObject("A").AddComponent<Recorder>(log, "a");
        s.CreateObject("B").AddComponent<Recorder>(log, "b");
        // Nothing runs while the builder is still wiring references.
        log.push_back("built");
    });
    h.Frames(1);
    // Awake and OnEnable run as a pair for each component, while Start, Update and LateUpdate each
    // pass over both components before the next phase begins.
    EXPECT_EQ(log, (Strings{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                            "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(ComponentLifecycle, FirstComponentCanInitialiseOthersBeforeAnyStart) {
    struct Target : Component {
        bool initialised = false, startSawInit = false;
        // Keeps what Start saw, so an initialisation that came after Start would still leave
        // startSawInit false.
        void Start() override { startSawInit = initialised; }
    };
    struct Hub : Component {
        Target* target = nullptr;
        void Awake() override { target->initialised = true; }
    };
    Target* target = nullptr;
    Harness h([&](Scene& s) {
        auto& hub = s.CreateObject("Hub").AddComponent<Hub>();
        target = &s.CreateObject("T").AddComponent<Target>();
        // The reference is set after AddComponent has returned. That works only because Awake
        // waits for the builder to finish; Hub::Awake run inside AddComponent would dereference
        // null.
        hub.target = target;
    });
    h.Frames(1);
    EXPECT_TRUE(target->startSawInit);
}

TEST(ComponentLifecycle, InactiveObjectWaitsForActivationAndDisableReachesChildren) {
    Strings log;
    GameObject* parent = nullptr;
    Harness h([&](Scene& s) {
        parent = &s.CreateObject("P");
        auto& child = s.CreateObject("C", parent);
        child.AddComponent<Recorder>(log, "c");
        // Switched off before the builder returns, so the child has not woken yet and a whole
        // frame leaves the log empty.
        parent->SetActive(false);
    });
    h.Frames(1);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    // Both callbacks arrive inside SetActive, with no frame stepped; Start is absent because it
    // waits for a frame.
    EXPECT_EQ(log, (Strings{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (Strings{"c.OnDisable"}));
    // Switching the parent off leaves the child's own flag alone: activeSelf stays true while
    // activeInHierarchy also takes the parent into account.
    EXPECT_FALSE(parent->Find("C")->activeInHierarchy());
    EXPECT_TRUE(parent->Find("C")->activeSelf());
}

TEST(ComponentLifecycle, DestroyHappensAtEndOfFrameWithDisableThenDestroy) {
    Strings log;
    GameObject* a = nullptr;
    Harness h([&](Scene& s) {
        a = &s.CreateObject("A");
        a->AddComponent<Recorder>(log, "a");
    });
    h.Frames(1);
    log.clear();
    h.scene().Destroy(*a);
    // The name look-up drops the object as soon as it is marked, before any frame runs.
    EXPECT_EQ(h.scene().Find("A"), nullptr);
    h.Frames(1);
    // No a.Update appears, so an object marked between frames is not updated in the frame that
    // removes it.
    EXPECT_EQ(log, (Strings{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(h.scene().Objects().empty());
}

TEST(ComponentLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Strings log;
    struct Spawner : Component {
        Strings* log;
        explicit Spawner(Strings& l) : log(&l) {}
        // Update runs again in the second frame; without this flag it would create another "New"
        // and put extra Awake and OnEnable lines into the log.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            scene().CreateObject("New").AddComponent<Recorder>(*log, "n");
        }
    };
    Harness h([&](Scene& s) { s.CreateObject("S").AddComponent<Spawner>(log); });
    h.Frames(1);
    // Not started yet, so no LateUpdate either.
    EXPECT_EQ(log, (Strings{"n.Awake", "n.OnEnable"}));
    h.Frames(1);
    EXPECT_EQ(log, (Strings{"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

// Components without an Update or LateUpdate of their own drop out of those phases; the ones
// around them keep theirs, in creation order, frame after frame, as others come and go; an
// object switched off and on again is updated again, and one that starts late, on an object
// switched on at last, takes its place by creation, not by start.
TEST(ComponentLifecycle, OnlyOwnUpdatesRunAndKeepCreationOrderAsComponentsComeAndGo) {
    struct Quiet : Component {};
    struct Ticks : Component {
        Strings* log;
        const char* name;
        Ticks(Strings& l, const char* n) : log(&l), name(n) {}
        void Update() override { log->push_back(std::string(name) + ".Update"); }
    };
    struct Late : Component {
        Strings* log;
        explicit Late(Strings& l) : log(&l) {}
        void LateUpdate() override { log->push_back("late.LateUpdate"); }
    };
    Strings log;
    GameObject *quiet = nullptr, *b = nullptr, *early = nullptr;
    Harness h([&](Scene& s) {
        early = &s.CreateObject("E");
        early->AddComponent<Ticks>(log, "e");
        // E is created first but switched off before it can wake, so its Start comes many frames
        // after the others'. That separates creation order from start order.
        early->SetActive(false);
        quiet = &s.CreateObject("Q");
        quiet->AddComponent<Quiet>();
        s.CreateObject("A").AddComponent<Ticks>(log, "a");
        s.CreateObject("L").AddComponent<Late>(log);
        b = &s.CreateObject("B");
        b->AddComponent<Ticks>(log, "b");
    });
    // L is created between A and B, yet its line comes last, because LateUpdate follows the
    // Updates of all objects.
    const Strings frame{"a.Update", "b.Update", "late.LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        log.clear();
        h.Frames(1);
        EXPECT_EQ(log, frame) << "frame " << i;
    }
    h.scene().Destroy(*quiet);
    // Lets the destruction finish before C is created, so the next list is taken after one
    // component has gone and another has come.
    h.Frames(1);
    h.scene().CreateObject("C").AddComponent<Ticks>(log, "c");
    b->SetActive(false);
    log.clear();
    h.Frames(1);
    // C was created between frames, so it starts and updates within this one frame, while b is
    // skipped.
    EXPECT_EQ(log, (Strings{"a.Update", "c.Update", "late.LateUpdate"}));
    b->SetActive(true);
    log.clear();
    h.Frames(1);
    // b returns to its place between a and c instead of joining at the end.
    EXPECT_EQ(log, (Strings{"a.Update", "b.Update", "c.Update", "late.LateUpdate"}));
    early->SetActive(true);
    log.clear();
    h.Frames(1);
    // e started last of all but was created first, so it leads the list.
    EXPECT_EQ(log, (Strings{"e.Update", "a.Update", "b.Update", "c.Update", "late.LateUpdate"}));
}

TEST(ComponentLifecycle, PathsFindObjectsAndSkipDestroyedOnes) {
    Harness h([&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        auto& home = s.CreateObject("Home", &canvas);
        s.CreateObject("StartButton", &home);
    });
    h.Frames(1);
    auto* button = h.scene().Find("Canvas/Home/StartButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Path(), "Canvas/Home/StartButton");
    EXPECT_EQ(h.scene().Find("Canvas/Home/Missing"), nullptr);
    // An empty part between slashes matches nothing; it does not stand for Home or any other
    // level.
    EXPECT_EQ(h.scene().Find("Canvas//StartButton"), nullptr);
}

TEST(ComponentLifecycle, WorldPositionFollowsParentScaleAndRotation) {
    GameObject* child = nullptr;
    Harness h([&](Scene& s) {
        auto& p = s.CreateObject("P");
        p.transform.localPosition = {10, 0, 0};
        p.transform.localScale = {2, 2, 1};
        p.transform.localRotation = 90;
        child = &s.CreateObject("C", &p);
        child->transform.localPosition = {1, 0, 0};
    });
    h.Frames(1);
    Vec3 w = child->transform.position();
    // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees to (0, 2, 0),
    // then moved by the parent's (10, 0, 0) to give (10, 2, 0).
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // SetPosition takes a world position, so the parent's transform has to be undone: the local
    // position that lands on the world origin here is (0, 5, 0), not (0, 0, 0).
    child->transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform.position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform.position().y, 0, 1e-5);
}

// The scene's look-ups by type stay in step with components added, destroyed and torn down
// after a type was first asked for, and see a component through any of its bases.
TEST(ComponentLookup, FindAllFollowsComponentsAddedAndDestroyedAfterTheFirstLookUp) {
    struct Base : Component {};
    struct Other : Component {};
    // Not a Component, but polymorphic through its virtual destructor, so a component can be cast
    // across to it at run time.
    struct Mixin {
        virtual ~Mixin() = default;
        int tag = 7;
    };
    // Mixin is the second base, so its part of the object need not share the object's address and
    // a look-up has to return an adjusted pointer.
    struct Derived : Other, Mixin {};
    Harness h([](Scene& s) {
        s.CreateObject("A").AddComponent<Base>();
        s.CreateObject("B").AddComponent<Derived>();
    });
    h.Frames(1);
    Scene& s = h.scene();
    ASSERT_EQ(s.FindAll<Base>().size(), 1u);
    ASSERT_EQ(s.FindAll<Mixin>().size(), 1u);
    // Reading the 7 through the pointer checks that it really leads to the Mixin part of B's
    // component.
    EXPECT_EQ(s.FindFirst<Mixin>()->tag, 7);
    auto& late = s.CreateObject("C");
    Base& second = late.AddComponent<Base>();
    Derived& third = late.AddComponent<Derived>();
    EXPECT_EQ(s.FindAll<Base>().back(), &second);
    EXPECT_EQ(s.FindAll<Mixin>().back(), static_cast<Mixin*>(&third));
    // Marked for destruction: gone from the look-ups at once, from the scene at frame end.
    s.Destroy(*s.Find("A"));
    EXPECT_EQ(s.FindAll<Base>(), (std::vector<Base*>{&second}));
    h.Frames(1);
    EXPECT_EQ(s.FindFirst<Base>(), &second);
    // Destroys one component only; object C and its Base stay, which the look-ups further down
    // rely on.
    s.Destroy(third);
    h.Frames(1);
    // The one left is the Derived on B, which is both an Other and a Mixin.
    EXPECT_EQ(s.FindAll<Other>().size(), 1u);
    EXPECT_EQ(s.FindAll<Mixin>().size(), 1u);
    EXPECT_NE(s.FindFirst<Mixin>(), static_cast<Mixin*>(&third));
    // A Base does exist here, so null comes from the predicate turning it down.
    EXPECT_EQ(s.FindFirstWhere<Base>([](const Base&) { return false; }), nullptr);

    // An object's own look-ups follow its components the same way.
    EXPECT_EQ(late.GetComponent<Mixin>(), nullptr);
    // Added after a look-up for Mixin on this object has returned null, so that earlier answer
    // must not stick.
    Derived& fourth = late.AddComponent<Derived>();
    EXPECT_EQ(late.GetComponent<Mixin>(), static_cast<Mixin*>(&fourth));
    late.AddComponent<Base>();
    EXPECT_EQ(late.GetComponents<Base>().size(), 2u);
    s.Destroy(second);
    // Of the two Base components the marked one drops out at once; the frame that follows must not
    // take the count down again.
    EXPECT_EQ(late.GetComponents<Base>().size(), 1u);
    h.Frames(1);
    EXPECT_EQ(late.GetComponents<Base>().size(), 1u);
    EXPECT_EQ(late.GetComponent<Other>(), &fourth);
}
