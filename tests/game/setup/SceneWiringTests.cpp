// Every scene of the build, built as the program builds it, with every view's references
// checked: a builder that forgets one fails here, by name, instead of a null check in a
// controller quietly skipping the feature.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/book/TattooBookController.h"
#include "game/book/TattooBookView.h"
#include "game/drawing/BrushSettingView.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "game/drawing/FinishView.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"
#include "game/services/GDPR.h"
#include "game/services/SettingsView.h"
#include "game/services/SettingsViewController.h"
#include "game/services/WarningPanel.h"
#include "game/studio/MainOverlayController.h"
#include "game/studio/MainOverlayView.h"
#include "tests/FailOnContractErrors.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

// One reference of a view: its name and whether the built scene set it.
template <class View>
struct Reference {
    // The macros below fill this by stringizing the field they test, so a failure message always
    // spells the member exactly as the code does.
    const char* name;
    // Takes the view by const reference and tells whether the field is filled. Holding it as a
    // std::function lets the plain null check and the list check of VR_REFS sit side by side in
    // one table.
    std::function<bool(const View&)> set;
    // Its feature is still to come: the builder leaves it unset on purpose, and it must
    // still be unset (whoever builds the feature moves it to the checked ones).
    bool toCome = false;
};

// The generic lambda takes its view type from the table it is written into, so one macro serves
// every view class. Renaming or removing a field breaks the build here instead of dropping its
// check. Since toCome is not given, it keeps its default of false and the reference must be set.
#define VR_REF(field) {#field, [](const auto& v) { return v.field != nullptr; }}
// Runs the same null test as VR_REF, but the trailing true fills toCome, which turns the
// expectation around in Unset.
#define VR_TO_COME(field) {#field, [](const auto& v) { return v.field != nullptr; }, true}
// For a field that is a list of pointers. One null entry makes the whole list count as unset, and
// so does an empty list, which the loop alone would let through: {a, b} is set, {a, null} and {}
// are not.
#define VR_REFS(field) \
    {#field, [](const auto& v) { \
         for (const auto* r : v.field) if (!r) return false; \
         return !v.field.empty(); \
     }}

// The references the built screens use, and (VR_TO_COME) those of features still to come.
const std::vector<Reference<DrawView>> drawView = {
    VR_REF(bg), VR_REF(drawable), VR_REF(brushWidth), VR_REF(brushColor), VR_REF(brushType),
    VR_REF(watchAdForErase), VR_REF(brushOn), VR_REF(done), VR_REF(doneAnimator),
    VR_REF(resetBtn), VR_REF(refImg), VR_REF(outline), VR_REF(screenCap), VR_REF(brush),
    VR_REF(emojiAnimator), VR_REF(emoji), VR_REF(charIcon), VR_REF(handAnim), VR_REF(cancelBtn),
    VR_REF(drawOB), VR_REF(fillOB), VR_REF(fillHandOB), VR_REFS(obButtons), VR_REFS(ob2Buttons),
    VR_REF(ob1ButtonHighlight), VR_REF(ob2ButtonHighlight), VR_REF(obOverlayBG),
    VR_REF(obOverlayBG2), VR_REF(obMediumSize), VR_REF(obFillSize), VR_REF(fillOBImage),
    VR_REF(store)};
const std::vector<Reference<FinishView>> finishView = {
    VR_REF(viewTransitionEvents), VR_REF(bg), VR_REF(noBtn), VR_REF(yesBtn),
    VR_REF(backAudio), VR_REF(forwardAudio), VR_REF(titleText)};
// Three entries here are marked as still to come: cashFlowVFX, cashRingVFX and shareBtn. Once a
// builder fills one of them, the test fails with "(now set)" until the entry is changed to VR_REF.
const std::vector<Reference<CompleteToastView>> completeToastView = {
    VR_REF(rewardText), VR_REF(text0Star), VR_REF(text1Star), VR_REF(text2Star),
    VR_REF(text3Star), VR_REF(textPerfect), VR_REF(completedText), VR_REF(bg),
    VR_REF(viewTransitionEvents), VR_REF(bg1), VR_REF(refImg), VR_REF(drawImg),
    VR_REF(playBtn), VR_REF(restartBtn), VR_REF(adBonusBtn), VR_REF(adBonusText),
    VR_REF(windowBg), VR_REF(sunShine), VR_REF(celebrationSection), VR_REF(stars),
    VR_REF(rewardsWindow), VR_REF(evaluatingText), VR_REF(blueBg), VR_REF(blueBgHolder),
    VR_REF(moneyCount), VR_REF(sfxStarReveal), VR_REF(sfxPerfectReveal), VR_TO_COME(cashFlowVFX),
    VR_TO_COME(cashRingVFX), VR_REF(claimAdVFX), VR_REF(notification), VR_REF(nextUnlockHolder),
    VR_REF(myStars), VR_REF(unlockStars), VR_REF(starsLeft), VR_REF(bonusStarsSlider),
    VR_REF(getMoreStars), VR_REF(starAdBonusBtn), VR_REF(starClaimAdVFX), VR_REF(continueBtn),
    VR_REF(bonusHolder), VR_TO_COME(shareBtn)};
const std::vector<Reference<MainOverlayView>> mainOverlayView = {
    VR_REF(bg), VR_REF(settingsBtn), VR_REF(hintBtn), VR_REF(debugBtn), VR_REF(bottomBtn),
    VR_REF(startTatoo), VR_REF(tattooBook), VR_REF(gunSkins), VR_REF(currencyText),
    VR_REF(starText), VR_REF(starsGo), VR_REF(bookNotification), VR_REF(specialOffer),
    VR_REF(specialOfferText)};
const std::vector<Reference<DrawViewController>> drawViewController = {
    VR_REF(drawView), VR_REF(finishView), VR_REF(brushTypeView), VR_REF(brushColorView),
    VR_REF(brushWidthView)};
const std::vector<Reference<CompleteToastController>> completeToastController = {
    VR_REF(mainOverlayView), VR_REF(completeToastView), VR_REF(completitionChecker)};
const std::vector<Reference<MainOverlayController>> mainOverlayController = {
    VR_REF(mainOverlayView), VR_REF(drawView)};
const std::vector<Reference<GDPR>> gdpr = {
    VR_REF(makeBetterPanel), VR_REF(howBetterPanel), VR_REF(dataSettingsPanel),
    VR_REF(finalWarningPanel), VR_REF(awesomeButtonOne), VR_REF(manageDataSettingsButton),
    VR_REF(awesomeButtonTwo), VR_REF(nextButton), VR_REF(acceptButton), VR_REF(backButton),
    VR_REF(fixSettingsButton), VR_REF(understandButton), VR_REF(analyticsConsentButton),
    VR_REF(advertisingConsentButton), VR_REF(checkmarkAnalytics), VR_REF(checkmarkAdvertising),
    VR_REF(loadingImage)};
const std::vector<Reference<SettingsView>> settingsView = {
    VR_REF(bg), VR_REF(viewTransitionEvents), VR_REF(closeBtn), VR_REF(gdprBtn),
    VR_REF(vibrationBtn), VR_REF(musicBtn), VR_REF(soundBtn), VR_REF(debugBtn),
    VR_REF(debugPanel), VR_REF(leftHandControl), VR_REF(sdkInitializer)};
const std::vector<Reference<SettingsViewController>> settingsViewController = {
    VR_REF(settingsView), VR_REF(audioManager)};
const std::vector<Reference<WarningPanel>> warningPanel = {VR_REF(tapButton)};
const std::vector<Reference<TattooBookView>> tattooBookView = {
    VR_REF(bg), VR_REF(blocked), VR_REF(bottomBtn), VR_REF(groupLimitationText),
    VR_REF(viewTransitionEvents), VR_REF(tattooBtnTemplate), VR_REF(tattooGrid), VR_REF(closeBtn),
    VR_REF(previousBtn), VR_REF(nextBtn), VR_REF(currentPage), VR_REF(maximumPage),
    VR_REF(tattooBtn), VR_REF(tattooImage), VR_REF(tattooOn), VR_REF(tattooOff),
    VR_REF(seasonBtn), VR_REF(seasonImage), VR_REF(seasonOn), VR_REF(seasonOff),
    VR_REF(rewardVideo), VR_REF(unlockPageAdBtn)};
const std::vector<Reference<TattooBookController>> tattooBookController = {
    VR_REF(tattooBookView)};

// The references the scene got wrong on any instance of the view: a checked one unset, or one
// still to come set (then marked "(now set)").
template <class View>
std::set<std::string> Unset(const engine::Scene& scene, const std::vector<Reference<View>>& refs,
                            int& instances) {
    // A set, so a field missing on several instances is reported once, and the names come out in
    // sorted order.
    std::set<std::string> unset;
    std::vector<View*> views = scene.FindAll<View>();
    // Adds to the caller's counter instead of overwriting it, because the same counter is passed
    // again for each scene and must end as the total over the build.
    instances += static_cast<int>(views.size());
    // An entry is wrong when the result of set equals toCome. A checked field that is null gives
    // false == false and is listed as "bg"; one still to come that is filled gives true == true
    // and is listed as "shareBtn (now set)". The other two combinations are as expected and add
    // nothing.
    for (const View* v : views)
        for (const Reference<View>& r : refs)
            if (r.set(*v) == r.toCome) unset.insert(std::string(r.name) + (r.toCome ? " (now set)" : ""));
    return unset;
}

// Does the work of Unset by hand for BrushSettingView, whose btns holds structs with three
// references each. VR_REFS can only test entries that are themselves pointers, so it cannot look
// inside them.
std::set<std::string> UnsetBrushItems(const engine::Scene& scene, int& instances) {
    std::set<std::string> unset;
    for (const BrushSettingView* v : scene.FindAll<BrushSettingView>()) {
        ++instances;
        if (!v->bg) unset.insert("bg");
        // Recorded on its own, because the loop below has nothing to visit in an empty list and
        // would report no error.
        if (v->btns.empty()) unset.insert("btns");
        // The three references share one label, so the message says that some button is incomplete
        // but not which one or which part.
        for (const ButtonData& b : v->btns)
            if (!b.btn || !b.selection || !b.icon) unset.insert("btns[].btn/selection/icon");
    }
    return unset;
}

}  // namespace

// Loads the scenes one after another in a single running game and compares each view found with
// its table. Mismatches are collected with EXPECT, so one run names the faults of every scene;
// only a failed load or an absent scene stops it early.
TEST(SceneWiring, EveryViewOfEveryBuiltSceneHasItsReferences) {
    gametest::InProcessGame game;
    ASSERT_TRUE(game.ready);
    engine::SceneManager& scenes = game.engine.scenes();
    // Counts instances by view name over all scenes together. operator[] starts a missing name at
    // zero, so a view that no scene contains fails the totals at the end instead of passing
    // unnoticed, and a second copy in another scene fails them too.
    std::map<std::string, int> seen;
    for (int i = 0; i < scenes.sceneCountInBuild(); ++i) {
        const std::string& name = scenes.NameOf(i);
        ASSERT_TRUE(scenes.LoadScene(i));
        // The scene is inspected only after a frame has run on it.
        game.Frames(1);
        // Must stay an ASSERT and come before the next line, which dereferences the pointer.
        ASSERT_NE(scenes.current(), nullptr) << name;
        const engine::Scene& scene = *scenes.current();
        // Turns the set of names into one readable failure. With {"bg", "noBtn"} for the finish
        // view of the scene "Game" it prints "scene Game: FinishView lacks bg noBtn"; an empty set
        // passes.
        auto expectSet = [&](const char* view, const std::set<std::string>& unset) {
            std::string lacks;
            for (const std::string& r : unset) lacks += " " + r;
            EXPECT_TRUE(unset.empty()) << "scene " << name << ": " << view << " lacks" << lacks;
        };
        // The counter goes in by reference and is raised inside Unset. A scene without this view
        // yields an empty set and passes, so these calls can be made for every scene whatever it
        // contains.
        expectSet("DrawView", Unset(scene, drawView, seen["DrawView"]));
        expectSet("FinishView", Unset(scene, finishView, seen["FinishView"]));
        expectSet("CompleteToastView", Unset(scene, completeToastView, seen["CompleteToastView"]));
        expectSet("MainOverlayView", Unset(scene, mainOverlayView, seen["MainOverlayView"]));
        expectSet("DrawViewController",
                  Unset(scene, drawViewController, seen["DrawViewController"]));
        expectSet("CompleteToastController",
                  Unset(scene, completeToastController, seen["CompleteToastController"]));
        expectSet("MainOverlayController",
                  Unset(scene, mainOverlayController, seen["MainOverlayController"]));
        // Goes through the handwritten check, but feeds the same map of counters and the same
        // message as the tables.
        expectSet("BrushSettingView", UnsetBrushItems(scene, seen["BrushSettingView"]));
        expectSet("GDPR", Unset(scene, gdpr, seen["GDPR"]));
        expectSet("SettingsView", Unset(scene, settingsView, seen["SettingsView"]));
        expectSet("SettingsViewController",
                  Unset(scene, settingsViewController, seen["SettingsViewController"]));
        expectSet("WarningPanel", Unset(scene, warningPanel, seen["WarningPanel"]));
        expectSet("TattooBookView", Unset(scene, tattooBookView, seen["TattooBookView"]));
        expectSet("TattooBookController",
                  Unset(scene, tattooBookController, seen["TattooBookController"]));
    }
    // The tables above are checked only where the views exist: the game scene has each, and
    // the consent scene has the consent flow.
    for (const char* view : {"DrawView", "FinishView", "CompleteToastView", "MainOverlayView",
                             "DrawViewController", "CompleteToastController",
                             "MainOverlayController", "GDPR", "SettingsView",
                             "SettingsViewController", "WarningPanel", "TattooBookView",
                             "TattooBookController"})
        EXPECT_EQ(seen[view], 1) << view;
    // Kept out of the loop above because three are expected instead of one, as many as the brush
    // views listed in the DrawViewController table.
    EXPECT_EQ(seen["BrushSettingView"], 3);
}
