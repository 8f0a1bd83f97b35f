#pragma once
// The tattoo book: the gallery and level select. One page per tattoo group, up to pageSize
// tattoos a page, with the best stars earned on each; a regular tab and a seasonal tab.
//
//   open      a page opens for good when "TotalStars" reaches its requirement, or once its
//             "Page{n}" key holds 1 (a rewarded video; the key is shared by both tabs)
//   current   on an open page, the first tattoo not completed that follows a completed one
//             (or heads the page) is marked as the next to draw
//   replay    pressing a tattoo makes it the next customer's request (the hub's
//             SelectedLevel, SelectedGroup, doChange) and the customer flow starts over
//   memory    only the page on screen keeps its pictures: every page change releases the old
//             page's tattoo, outline and mask pictures, never those of the tattoo being drawn
//   frames    a page's pictures are decoded on the loader's worker as the page is drawn, and
//             the cells take them picturesPerFrame a frame, in cell order, from the frame after
//             (the worker gets a frame's start): a page turn costs no frame more than a few
//             pictures, and which frame shows which picture does not depend on the worker's
//             speed
//
// It starts itself when the scene starts, after the hub's controllers: TattooSelected, the
// buttons, the regular tab (page 0, drawn when the book opens), TattooGalleryOpen, then every
// catalogued tattoo without a saved value is marked not completed (-3).
//
// The page video follows the rewarded-ad exchange every screen uses (OfferAd): the sound is
// muted before the ad shows; an ad closed with no outcome has its handlers dropped and time
// and sound put back by the ad service; the unlock button is wired once, so a press asks for
// one video however often the page was drawn.
//
// Sections of the .cpp: start-up, tabs and paging, drawing a page, releasing a page, the page
// video.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/TattooData.h"
#include "game/economy/OfferAd.h"

namespace engine {
class KeyValueStore;
struct AdReward;
}  // namespace engine

class TattooBookView;
class TattooConfig;
class TattooGridButton;
class TattooGroupConfig;

class TattooBookController : public engine::Component {
public:
    static constexpr int pageSize = 15;
    // Pictures the cells take in one frame after a page is drawn.
    static constexpr int picturesPerFrame = 3;
    static constexpr const char* placement = "Tattoo Book";

    // --- Set in the scene ----------------------------------------------------------------
    TattooBookView* tattooBookView = nullptr;

    // --- Run-time state ------------------------------------------------------------------
    // Made on first use from the view's cell template; reused for every page.
    std::vector<TattooGridButton*> buttons;
    // The page shown, 0-based, in the current tab.
    int groupIndex = 0;
    // The tattoo being drawn; the book never releases its pictures.
    TattooData selectedTattoo;
    // True while the seasonal tab is shown; the regular tab is pressed when the scene starts.
    bool season = true;

    // Shows the book (its intro) and draws the current page.
    void TattooGalleryOpen();
    // Draws the current page of the current tab.
    void UpdateData();
    // Releases the tattoo, outline and mask pictures of page `index` of the current tab,
    // except those of selectedTattoo.
    void UnloadGroup(int index);
    // Releases the page on screen and hides the book.
    void Hide();
    // Saves the current page as opened by a video.
    void UnlockPage();

    void OnRegularTab();
    void OnSeasonTab();
    void OnNext();
    void OnPrevious();
    // The unlock button: the page video, when one is ready.
    void OnUnlockPageAd();

    // Whether the page `index` of the current tab is open, and how many pages the tab has.
    bool PageOpen(int index) const;
    int PageCount() const;
    // "UNLOCKS AT " and the requirement in its shortest form ("UNLOCKS AT 45").
    static std::string UnlocksAtText(float starsRequired);

    // Whether every cell of the page drawn has its picture.
    bool PicturesShown() const { return waiting.empty(); }

protected:
    void Start() override;
    void Update() override;

private:
    void WireButtons();
    void MarkEveryTattoo();
    void SelectTab(bool seasonal, bool draw = true);
    void TurnTo(int index);
    void MakeCells();
    void PlaceGrid();
    void OnPageVideoDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnPageVideoFailed(const std::string& adUnitId, int errorCode);
    void SendEvent(const std::string& name) const;
    TattooGroupConfig* Page(int index) const;
    TattooConfig* Config() const;
    int SeasonEventValue() const;
    engine::KeyValueStore* Store() const;

    OfferAd pageVideo{connections()};
    // The cells still waiting for their picture, in cell order, with their tattoo.
    struct Waiting {
        int cell;
        TattooData tattoo;
    };
    std::vector<Waiting> waiting;
    // Set when a page is drawn: the first Update after it takes no picture, so the worker has
    // a frame's start on the decodes.
    bool justDrawn = false;
};
