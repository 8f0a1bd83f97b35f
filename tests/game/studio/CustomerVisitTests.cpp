// Whole visits on the real "Game" scene: the catalogues and art of the build, the studio
// floor's builder, the hub's start-up. The tests speak to the flow through the bus, as the
// home overlay and the results screen do, and read the trace.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/content/Character.h"
#include "game/content/CharactersConfig.h"
#include "game/drawing/Drawable.h"
#include "game/studio/CharacterManager.h"
#include "game/studio/CustomerModel.h"
#include "tests/game/setup/InProcessGame.h"
#include "tests/game/studio/StudioTestSupport.h"

namespace {

using gametest::kStep;

// The game scene as the program sets it up, with "LvlDone" seeded.
struct VisitRun : gametest::InProcessGame {
    std::vector<nlohmann::json> trace;

    explicit VisitRun(int lvlDone)
        : InProcessGame("Game", [lvlDone](InProcessGame& g) {
              studiotest::ResetHubStatics();
              SaveKeys::LvlDone.Write(g.store(), lvlDone);
          }) {
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
        engine.Step(kStep);
    }
    ~VisitRun() { studiotest::ResetHubStatics(); }

    CharacterManager& flow() { return *GameManager::Instance->characterManager; }

    // The messages of that name so far, oldest first.
    std::vector<nlohmann::json> Messages(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (auto& e : trace)
            if (e["type"] == "message" && e["name"] == name) found.push_back(e);
        return found;
    }
    // Runs until the count of `name` messages reaches `count`; false after `seconds`.
    bool RunUntil(const std::string& name, size_t count, double seconds = 10) {
        for (double t = 0; t < seconds; t += kStep) {
            if (Messages(name).size() >= count) return true;
            engine.Step(kStep);
        }
        return Messages(name).size() >= count;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kStep) engine.Step(kStep);
    }
    engine::GameObject* Customer(const std::string& id) {
        return engine.scenes().current()->Find("Studio/Customers/Model/" + id);
    }
};

TEST(CustomerVisit, TheFirstCustomerWalksInByThemselvesAndAsksForTheFirstLesson) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("CharacterReset", 1, 0.1));
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));

    auto selected = run.Messages("CharacterSelected");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]["fields"]["character"], "mia");
    auto tattoo = run.Messages("TattooSelected")[0];
    EXPECT_EQ(tattoo["fields"]["index"], 0);
    EXPECT_EQ(tattoo["fields"]["tattooData"]["tattoo"], "first_star");
    // The bell rings when the customer is called; the walk takes a couple of seconds.
    double walked = tattoo["time"].get<double>() - selected[0]["time"].get<double>();
    EXPECT_GT(walked, 2.0);
    EXPECT_LT(walked, 3.5);

    bool levelStart = false;
    for (auto& e : run.trace)
        if (e["type"] == "analytics" && e["name"] == "Level Start") {
            levelStart = true;
            EXPECT_EQ(e["params"]["Content ID"]["value"], "first_star");
            EXPECT_EQ(e["params"]["Level"]["value"], 0);
            EXPECT_EQ(e["params"]["SpecialLevel"]["value"], -1);
        }
    EXPECT_TRUE(levelStart);

    run.Run(0.2);
    Character* seated = run.flow().spawnedChar;
    ASSERT_NE(seated, nullptr);
    ASSERT_NE(seated->BubbleImage(), nullptr);
    EXPECT_TRUE(seated->BubbleImage()->gameObject().activeInHierarchy());
    ASSERT_NE(seated->RefTattoo()->sprite, nullptr);
    EXPECT_EQ(seated->RefTattoo()->sprite->texture->name(), "first_star");
    EXPECT_TRUE(seated->Animator()->IsInState("Seated"));
}

TEST(CustomerVisit, AStudioWithProgressStaysEmptyUntilTheStartButton) {
    VisitRun run(4);
    run.Run(4);
    EXPECT_TRUE(run.Messages("CharacterReset").empty());
    EXPECT_EQ(run.flow().spawnedChar, nullptr);
    GameEvents::Publish(GameEvents::CharacterReset{});
    EXPECT_TRUE(run.RunUntil("TattooSelected", 1));
}

TEST(CustomerVisit, ACustomerWhoLeavesWithoutGoingHomeBringsTheNextOneAtOnce) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));
    GameEvents::Publish(GameEvents::CharacterLeave{0.5f});
    ASSERT_TRUE(run.RunUntil("CharacterSelected", 2));

    auto selected = run.Messages("CharacterSelected");
    EXPECT_NE(selected[1]["fields"]["character"], selected[0]["fields"]["character"]);
    // The walk-out ended, the first customer went and the next one is on the floor; no
    // CharacterReset was needed for it.
    EXPECT_EQ(run.Messages("CharacterReset").size(), 1u);
    run.engine.Step(kStep);
    EXPECT_EQ(run.Customer(selected[0]["fields"]["character"]), nullptr);
    EXPECT_NE(run.flow().spawnedChar, nullptr);
}

// Poses and skin areas are a customer's own: once they have gone nothing holds them, and the
// next customer's are loaded instead.
TEST(CustomerVisit, ALeavingCustomersOwnPicturesAreLetGo) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));
    auto& resources = run.engine.Get<engine::Resources>();
    const CharacterTemplate* first =
        GameManager::Instance->charactersConfig->GetCharacter(run.flow().spawnedChar->id);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> own = CustomerModel::OwnPictures(*first);
    ASSERT_GE(own.size(), 5u);
    std::weak_ptr<engine::Texture> pose = resources.LoadTexture(own[0]);
    for (const std::string& path : own) EXPECT_TRUE(resources.IsLoaded(path)) << path;

    GameEvents::Publish(GameEvents::CharacterLeave{0.5f});
    ASSERT_TRUE(run.RunUntil("CharacterSelected", 2));
    run.engine.Step(kStep);
    const CharacterTemplate* next =
        GameManager::Instance->charactersConfig->GetCharacter(run.flow().spawnedChar->id);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->id, first->id);
    for (const std::string& path : own) EXPECT_FALSE(resources.IsLoaded(path)) << path;
    // The worker lets the last references go, in the order its jobs were posted.
    resources.Jobs().Wait(resources.Jobs().Post([] {}));
    EXPECT_TRUE(pose.expired());
    for (const std::string& path : CustomerModel::OwnPictures(*next))
        EXPECT_TRUE(resources.IsLoaded(path)) << path;
}

// The drawing screen shows the seated customer's own body part: above and below the patch
// that is painted, the pictures of the area their tattoo goes on, each whole, as wide as the
// patch and edge to edge with it; the opaque middle of each is a part of its own, so that what
// it hides is not drawn. Every area of every customer has both pictures.
TEST(CustomerVisit, TheDrawingScreenShowsTheSeatedCustomersBodyAroundThePatch) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("CharacterSelected", 1));
    engine::Scene& scene = *run.engine.scenes().current();
    auto renderer = [&](const std::string& path) {
        engine::GameObject* object = scene.Find("Studio/SkinCanvas/" + path);
        return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    // Where a renderer's picture lies in the world.
    auto bounds = [](const engine::SpriteRenderer& r) {
        engine::Rect local = r.sprite->LocalBounds();
        engine::Vec3 at = r.transform().position(), scale = r.transform().lossyScale();
        return engine::Rect{at.x + local.x * scale.x, at.y + local.y * scale.y,
                            local.width * scale.x, local.height * scale.y};
    };
    engine::SpriteRenderer* patch = renderer("SkinPatch");
    ASSERT_TRUE(patch && patch->sprite);
    const engine::Rect skin = bounds(*patch);
    const Character* seated = run.flow().spawnedChar;
    ASSERT_NE(seated, nullptr);
    const Character::BodyAround* body = seated->TattooBodyAround();
    ASSERT_TRUE(body && body->above && body->below);

    for (auto [name, picture] : {std::pair{"BodyAbove", body->above.get()},
                                 std::pair{"BodyBelow", body->below.get()}}) {
        SCOPED_TRACE(name);
        const std::string piece = name;
        float x = skin.x, y = 0, yMax = 0;
        int column = 0;
        for (const char* side : {"Left", "Middle", "Right"}) {
            engine::SpriteRenderer* part = renderer(piece + "/" + side);
            ASSERT_NE(part, nullptr) << side;
            if (!part->sprite) continue;
            EXPECT_EQ(part->sprite->texture, picture->texture) << side;
            EXPECT_EQ(part->sprite->rect.x, column) << side;
            column += part->sprite->rect.width;
            engine::Rect at = bounds(*part);
            EXPECT_NEAR(at.x, x, 0.02f) << side;
            x = at.xMax();
            y = at.y;
            yMax = at.yMax();
            if (std::string(side) == "Middle") {
                const engine::RectInt& r = part->sprite->rect;
                for (int py = 0; py < r.height; ++py)
                    for (int px = r.x; px < r.xMax(); ++px)
                        ASSERT_EQ(picture->texture->GetPixel32(px, py).a, 255) << px << "," << py;
            }
        }
        EXPECT_EQ(column, picture->texture->width());
        EXPECT_NEAR(x, skin.xMax(), 0.02f);
        // Tucked a little under the patch, so that no seam shows, and reaching away from it.
        if (piece == "BodyAbove") {
            EXPECT_GT(yMax, skin.yMax());
            EXPECT_LT(y, skin.yMax());
            EXPECT_GT(y, skin.yMax() - 0.5f);
        } else {
            EXPECT_LT(y, skin.y);
            EXPECT_GT(yMax, skin.y);
            EXPECT_LT(yMax, skin.y + 0.5f);
        }
    }

    auto& resources = run.engine.Get<engine::Resources>();
    const CharactersConfig& catalogue = *GameManager::Instance->charactersConfig;
    for (const auto* pool : {&catalogue.characters, &catalogue.vip})
        for (const CharacterTemplate& customer : *pool)
            for (const auto& area : customer.tattoos)
                for (const std::string& path :
                     {CustomerModel::BodyAbove(area.skin), CustomerModel::BodyBelow(area.skin)}) {
                    std::shared_ptr<engine::Texture> picture = resources.LoadTexture(path);
                    ASSERT_NE(picture, nullptr) << path;
                    EXPECT_EQ(picture->width(), body->above->texture->width()) << path;
                }
}

// The customer is chosen at the call, and their pictures and the prepared tattoo's are decoded
// ahead while the bell rings; the walk-in takes them.
TEST(CustomerVisit, TheCalledCustomersPicturesAreDecodedAheadAndTakenAtTheWalkIn) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("CharacterReset", 1, 0.1));
    auto& resources = run.engine.Get<engine::Resources>();
    const CharacterTemplate* called = run.flow().calledCustomer;
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(run.flow().spawnedChar, nullptr);
    // The poses are the customer's alone; a picture the studio shows already stays as it is.
    std::vector<std::string> own = CustomerModel::OwnPictures(*called);
    ASSERT_GE(own.size(), 4u);
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_NE(resources.IsPrefetched(own[i]), resources.IsLoaded(own[i])) << own[i];
        if (i < 4) {
            EXPECT_TRUE(resources.IsPrefetched(own[i])) << own[i];
        }
    }
    const TattooData& prepared = run.flow().newTattooData;
    for (const DynamicSprite* picture : {&prepared.tattoo, &prepared.outline, &prepared.mask})
        EXPECT_TRUE(resources.IsPrefetched(picture->ResourcePath())) << picture->path;

    ASSERT_TRUE(run.RunUntil("CharacterSelected", 1));
    EXPECT_EQ(run.Messages("CharacterSelected")[0]["fields"]["character"], called->id);
    EXPECT_EQ(run.flow().calledCustomer, nullptr);
    for (const std::string& path : CustomerModel::Pictures(*called)) {
        EXPECT_FALSE(resources.IsPrefetched(path)) << path;
        EXPECT_TRUE(resources.IsLoaded(path)) << path;
    }
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));
    EXPECT_FALSE(resources.IsPrefetched(prepared.tattoo.ResourcePath()));
    EXPECT_TRUE(resources.IsLoaded(prepared.tattoo.ResourcePath()));
}

TEST(CustomerVisit, AfterGoingHomeTheCustomerLeavesAndTheFloorWaits) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));
    GameEvents::Publish(GameEvents::BackToHome{});
    GameEvents::Publish(GameEvents::CharacterLeave{0.95f});
    run.Run(6);
    EXPECT_EQ(run.Messages("CharacterSelected").size(), 1u);
    EXPECT_EQ(run.flow().spawnedChar, nullptr);
    EXPECT_EQ(run.Customer("mia"), nullptr);
}

TEST(CustomerVisit, ADueVipCustomerComesByThemselvesAfterTheLastOneLeft) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));
    SaveKeys::VIP.Write(run.store(), 1);
    GameEvents::Publish(GameEvents::BackToHome{});
    GameEvents::Publish(GameEvents::CharacterLeave{0.95f});
    ASSERT_TRUE(run.RunUntil("ShowVIP", 1));

    EXPECT_EQ(run.Messages("CharacterReset").size(), 2u);
    auto selected = run.Messages("CharacterSelected");
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1]["fields"]["character"].get<std::string>().rfind("vip_", 0), 0u);
    // The VIP offer decides; the level starts only on VIPStart.
    EXPECT_EQ(run.Messages("TattooSelected").size(), 1u);
    GameEvents::Publish(GameEvents::VIPStart{});
    auto started = run.Messages("TattooSelected");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]["fields"]["tattooData"]["tattoo"], run.flow().tattooData.tattoo.Name());
}

TEST(CustomerVisit, TheLeavingCustomerWearsACopyOfTheFinishedDrawing) {
    VisitRun run(0);
    ASSERT_TRUE(run.RunUntil("TattooSelected", 1));
    Character* customer = run.flow().spawnedChar;
    ASSERT_NE(customer, nullptr);
    ASSERT_NE(run.flow().drawRef, nullptr);
    auto drawing = run.flow().drawRef->sprite->texture;
    drawing->SetPixel32(7, 9, {255, 0, 0, 255});

    GameEvents::Publish(GameEvents::BackToHome{});
    GameEvents::Publish(GameEvents::CharacterLeave{0.7f});
    engine::SpriteRenderer* skin = customer->TattooRenderer();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->enabled());
    auto worn = skin->OwnMaterial().mainTexture;
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(worn, drawing);
    EXPECT_EQ(worn->GetPixel32(7, 9).r, 255);
    // Clearing the canvas for the next customer leaves the worn tattoo alone.
    drawing->SetPixel32(7, 9, {0, 0, 0, 0});
    EXPECT_EQ(worn->GetPixel32(7, 9).r, 255);

    run.Run(0.5);
    EXPECT_TRUE(customer->Animator()->IsInState("WalkOut"));
}

}  // namespace

// The door stands open only while someone passes through it: shut on the empty floor, open
// as the customer comes in and as they go, shut behind them each time.
TEST(CustomerVisit, TheDoorOpensForTheCustomerAndClosesBehindThem) {
    VisitRun run(4);
    engine::GameObject* open = run.engine.scenes().current()->Find("Studio/DoorOpen");
    ASSERT_NE(open, nullptr);
    run.Run(1);
    EXPECT_FALSE(open->activeSelf());

    // Watches the door for `seconds`, saying whether it opened at some step.
    auto openedWithin = [&](double seconds) {
        bool opened = false;
        for (double t = 0; t < seconds; t += kStep) {
            run.engine.Step(kStep);
            opened = opened || open->activeSelf();
        }
        return opened;
    };
    GameEvents::Publish(GameEvents::CharacterReset{});
    ASSERT_TRUE(run.RunUntil("CharacterSelected", 1));
    EXPECT_TRUE(openedWithin(4));
    ASSERT_NE(run.flow().spawnedChar, nullptr);
    EXPECT_TRUE(run.flow().spawnedChar->Animator()->IsInState("Seated"));
    EXPECT_FALSE(open->activeSelf());

    GameEvents::Publish(GameEvents::BackToHome{});
    GameEvents::Publish(GameEvents::CharacterLeave{0.95f});
    EXPECT_TRUE(openedWithin(6));
    EXPECT_EQ(run.Customer("mia"), nullptr);
    EXPECT_FALSE(open->activeSelf());
}
