/*
 * Runs the tattoo book: a paged grid of tattoo pictures on a regular and a seasonal tab, where a
 * page opens by total stars, a rewarded video or the Marketing switch. The SeasonEvent flag in the
 * store says which tab is in force, and page lookups read it, so groupIndex has meaning only
 * together with that flag. Changing tab or page releases pictures through UnloadGroup before
 * UpdateData redraws a reused set of cells from the saved progress. Pictures not yet at hand go
 * into a waiting queue that Update empties a few per frame. A granted page video stores the page's
 * key, then redraws.
 */
#include "game/book/TattooBookController.h"

#include <cstdio>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/book/TattooBookView.h"
#include "game/book/TattooGridButton.h"
#include "game/content/TattooConfig.h"
#include "game/library/Vantor.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"

namespace {

const engine::Color Yellow{1, 0.92f, 0.016f, 1};
const engine::Color Green{0, 1, 0, 1};

}  // namespace

engine::KeyValueStore* TattooBookController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

// Null until a GameManager instance exists; Page then gives null and PageCount 0, so the book
// draws nothing and turns no page.
TattooConfig* TattooBookController::Config() const {
    return GameManager::Instance ? GameManager::Instance->tattooConfig() : nullptr;
}

int TattooBookController::SeasonEventValue() const {
    engine::KeyValueStore* store = Store();
    return store ? GameManager::SeasonEvent(*store) : 0;
}

// The index is checked against the tab now in force, so the same index gives another page once the
// flag changes. Callers must handle null, which stands for a missing config or an index out of
// range.
TattooGroupConfig* TattooBookController::Page(int index) const {
    TattooConfig* config = Config();
    if (!config || index < 0 || index >= config->Count(false, SeasonEventValue())) return nullptr;
    return config->GetTattooGroup(index, false, SeasonEventValue());
}

int TattooBookController::PageCount() const {
    TattooConfig* config = Config();
    return config ? config->Count(false, SeasonEventValue()) : 0;
}

std::string TattooBookController::UnlocksAtText(float starsRequired) {
    // %g drops trailing zeros: 12.0 gives "UNLOCKS AT 12" and 7.5 gives "UNLOCKS AT 7.5". It keeps
    // six significant digits, so 1000000 would read "1e+06".
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(starsRequired));
    return std::string("UNLOCKS AT ") + number;
}

// --- Start-up ------------------------------------------------------------------------------

void TattooBookController::Start() {
    // UnloadGroup compares against this tattoo's paths, so that turning a page does not unload the
    // pictures of the tattoo selected last.
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected& m) { selectedTattoo = m.tattooData; });
    WireButtons();
    // The regular tab and its first page, drawn when the book first opens: drawn now, the page
    // would decode its pictures in the scene's first frame and hold them while the book is shut.
    SelectTab(false, false);
    GameEvents::Receive<GameEvents::TattooGalleryOpen>().Subscribe(
        *this, [this](const GameEvents::TattooGalleryOpen&) { TattooGalleryOpen(); });
    MarkEveryTattoo();
}

void TattooBookController::WireButtons() {
    TattooBookView* view = tattooBookView;
    if (!view) return;
    // A button the scene did not build is skipped, so a view may lack any of these.
    auto wire = [this](engine::ui::Button* button, std::function<void()> action) {
        if (button) button->onClick.Connect(*this, std::move(action));
    };
    // Closing keeps the page's pictures: the book opens on the same page next time.
    wire(view->closeBtn, [view] { view->Hide(); });
    wire(view->nextBtn, [this] { OnNext(); });
    wire(view->previousBtn, [this] { OnPrevious(); });
    wire(view->seasonBtn, [this] { OnSeasonTab(); });
    wire(view->tattooBtn, [this] { OnRegularTab(); });
    // Wired once here, not at every drawing of a closed page: one press, one video.
    wire(view->unlockPageAdBtn, [this] { OnUnlockPageAd(); });
}

// Every tattoo the book can show gets a value, so the customer flow and the results screen
// find "not completed" rather than nothing. The seasonal tab's first page is all the book
// marks of the event.
void TattooBookController::MarkEveryTattoo() {
    engine::KeyValueStore* store = Store();
    TattooConfig* config = Config();
    if (!store || !config) return;
    // One commit for the whole marking: on a first start it writes a key for every tattoo,
    // and each write on its own would wait for the disk.
    engine::KeyValueStore::Transaction marking(store, "the book's marks");
    auto mark = [store](const TattooGroupConfig& group) {
        for (int i = 0; i < group.Count(); ++i) {
            // Progress is keyed by the reference picture's name, so a tattoo without a name cannot
            // be marked. The HasKey test keeps stars already earned from being overwritten at the
            // next start.
            const std::string name = group.GetTattoo(i, false, 0).tattoo.Name();
            if (!name.empty() && !store->HasKey(name))
                store->SetInt(name, SaveKeys::TattooNotCompleted);
        }
    };
    GameManager::SetSeasonEvent(*store, 0);
    for (int page = 0; page < config->Count(false, 0); ++page)
        if (TattooGroupConfig* group = config->GetTattooGroup(page, false, 0)) mark(*group);
    GameManager::SetSeasonEvent(*store, 1);
    if (config->Count(false, 1) > 0)
        if (TattooGroupConfig* group = config->GetTattooGroup(0, false, 1)) mark(*group);
    // Leaves the flag at 0, which agrees with the regular tab Start has just selected. Ending on 1
    // would make Page and PageCount answer for the seasonal tab while the regular one is lit.
    GameManager::SetSeasonEvent(*store, 0);
}

void TattooBookController::TattooGalleryOpen() {
    if (tattooBookView) tattooBookView->Show();
    UpdateData();
}

// Unlike the close button, this also releases the current page's pictures. UnloadGroup does not
// reset groupIndex, so the next opening draws the same page again.
void TattooBookController::Hide() {
    UnloadGroup(groupIndex);
    if (tattooBookView) tattooBookView->Hide();
}

// --- Tabs and paging -----------------------------------------------------------------------

void TattooBookController::SelectTab(bool seasonal, bool draw) {
    season = seasonal;
    if (TattooBookView* view = tattooBookView) {
        if (view->seasonImage) view->seasonImage->sprite = seasonal ? view->seasonOn : view->seasonOff;
        if (view->tattooImage) view->tattooImage->sprite = seasonal ? view->tattooOff : view->tattooOn;
    }
    // The current page belongs to the tab being left: release it under that tab's rule.
    UnloadGroup(groupIndex);
    // The flag must change between the two UnloadGroup calls: Page reads it, so the first call
    // finds the old tab's page and the second finds page 0 of the new tab.
    if (engine::KeyValueStore* store = Store()) GameManager::SetSeasonEvent(*store, seasonal);
    groupIndex = 0;
    UnloadGroup(groupIndex);
    if (draw) UpdateData();
}

void TattooBookController::OnRegularTab() { SelectTab(false); }

void TattooBookController::OnSeasonTab() { SelectTab(true); }

void TattooBookController::TurnTo(int index) {
    // Paging stops at both ends: on the first page OnPrevious asks for -1, and on the last of 5
    // pages OnNext asks for 5; both return before anything is unloaded.
    if (index < 0 || index >= PageCount()) return;
    UnloadGroup(groupIndex);
    groupIndex = index;
    UnloadGroup(groupIndex);
    UpdateData();
}

void TattooBookController::OnNext() { TurnTo(groupIndex + 1); }

void TattooBookController::OnPrevious() { TurnTo(groupIndex - 1); }

// --- Drawing a page ------------------------------------------------------------------------

bool TattooBookController::PageOpen(int index) const {
    engine::KeyValueStore* store = Store();
    TattooGroupConfig* page = Page(index);
    if (!store || !page) return false;
    const std::string key = SaveKeys::Page(index);
    // Only the exact value 1 counts as unlocked by video.
    const bool adUnlocked = store->HasKey(key) && store->GetInt(key, 0) == 1;
    // Reaching the requirement exactly is enough: 30 stars open a page that requires 30.
    const bool starsUnlocked =
        page->StarsRequired() <= static_cast<float>(SaveKeys::TotalStars.Read(*store)) ||
        Marketing::unlockLevels;
    return adUnlocked || starsUnlocked;
}

void TattooBookController::MakeCells() {
    TattooBookView* view = tattooBookView;
    // The cells are built once and reused for every page and both tabs. If the view, template or
    // grid is missing, none are made and a later drawing tries again.
    if (!buttons.empty() || !view || !view->tattooBtnTemplate || !view->tattooGrid) return;
    for (int i = 0; i < pageSize; ++i) {
        TattooGridButton& cell = view->tattooBtnTemplate(*view->tattooGrid);
        cell.controller = this;
        cell.gameObject().name = "Cell" + std::to_string(i + 1);
        // Laid out as a grid layout would: left to right, then down, the block centred.
        if (auto* rect = cell.GetComponent<engine::ui::RectTransform>()) {
            // At least one column, since the row count and the cell positions divide by it.
            const int columns = view->gridColumns > 0 ? view->gridColumns : 1;
            // Rounds up so that a part-filled last row counts: 7 cells in 3 columns make (7 + 2) /
            // 3 = 3 rows.
            const int rows = (pageSize + columns - 1) / columns;
            const engine::Vec2 pitch = view->cellSize + view->cellSpacing;
            const int column = i % columns;
            const int row = i / columns;
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            rect->sizeDelta = view->cellSize;
            // Offsets are measured from the middle of the block. With 3 columns they are -1, 0 and
            // 1 pitches; with 2 they are -0.5 and 0.5. The row term is reversed so that row 0 gets
            // the largest y and sits on top.
            rect->anchoredPosition = {(column - (columns - 1) / 2.0f) * pitch.x,
                                      ((rows - 1) / 2.0f - row) * pitch.y};
        }
        buttons.push_back(&cell);
    }
}

void TattooBookController::PlaceGrid() {
    TattooBookView* view = tattooBookView;
    if (!view || !view->tattooGrid) return;
    if (auto* rect = view->tattooGrid->GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = {0, 100};
}

void TattooBookController::UpdateData() {
    TattooBookView* view = tattooBookView;
    engine::KeyValueStore* store = Store();
    TattooGroupConfig* page = Page(groupIndex);
    // Without a view, store or page the previous drawing stays as it was.
    if (!view || !store || !page) return;
    const int n = groupIndex + 1;
    if (view->maximumPage) view->maximumPage->text = std::to_string(PageCount());
    if (view->currentPage) view->currentPage->text = std::to_string(n);

    const std::string key = SaveKeys::Page(groupIndex);
    // Serves the log line only; whether the page is closed is decided by PageOpen, which also
    // counts stars and the Marketing switch.
    const bool adUnlocked = store->HasKey(key) && store->GetInt(key, 0) == 1;
    engine::Log::Info(std::string("Page is unlocked by ads? ") + (adUnlocked ? "True" : "False"));
    const bool closed = !PageOpen(groupIndex);
    SetShown(view->blocked, closed);
    SetShown(view->unlockPageAdBtn, closed);
    if (view->groupLimitationText)
        view->groupLimitationText->text = UnlocksAtText(page->StarsRequired());
    if (closed) {
        Vantor::Log("Setting up", Yellow);
        // No video of the book's can be showing while a page is drawn, so its handlers can go.
        pageVideo.Remove();
    }

    MakeCells();
    // Entries refer to cells by position, so one left from an earlier drawing could put its
    // picture into a cell that now shows another tattoo.
    waiting.clear();
    // Makes the next Update load nothing, so the page's layout is not held up by the first picture
    // loads.
    justDrawn = true;
    auto* resources = GetEngine().Find<engine::Resources>();
    const int count = page->Count();
    // Starts at 0, as if a completed tattoo came before the first cell, so that the first tattoo
    // of a page can be the current one.
    int prev = 0;
    bool found = false;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        TattooGridButton* cell = buttons[static_cast<size_t>(i)];
        // A closed page still shows one cell per tattoo, but without picture or progress, and
        // queues nothing to load.
        if (closed) {
            cell->gameObject().SetActive(i < count);
            cell->Initialize(false, false, 0, nullptr, i, groupIndex);
            continue;
        }
        if (i >= count) {
            cell->gameObject().SetActive(false);
            continue;
        }
        cell->gameObject().SetActive(true);
        TattooData tattoo = page->GetTattoo(i, false, 0);
        // The loaded sprite is named after its file, as the reference's Name() is.
        const std::string name = tattoo.tattoo.Name();
        // A missing key reads as -1, which is distinct from the stored -3 for a tattoo that is
        // marked but not completed.
        const int v = store->GetInt(name, -1);
        // The current tattoo is the first uncompleted one that follows a completed one. Values 3,
        // 1, -3, -3 make the third cell current: v is -3 and prev is 1. The fourth is not, because
        // found is already set.
        const bool current = !found && v < 0 && prev >= 0;
        if (current) found = true;
        // The Marketing switch also shows tattoos without a saved value, and these are drawn as 0
        // stars.
        if (v != -1 || Marketing::unlockLevels) {
            std::shared_ptr<engine::Sprite> sprite = tattoo.tattoo.obj();
            cell->Initialize(true, current, v == -1 ? 0 : v, sprite, i, groupIndex);
            cell->ShowPicture(sprite, name);
            if (!sprite) {
                if (resources) resources->Prefetch(tattoo.tattoo.ResourcePath());
                // The tattoo is moved into the queue last, after its path was used for the
                // prefetch; name is a separate copy and stays valid.
                waiting.push_back({i, std::move(tattoo)});
            }
            prev = v;
        } else {
            cell->Initialize(false, false, 0, nullptr, i, groupIndex);
            prev = -1;
        }
    }

    SetShown(view->rewardVideo, false);
    PlaceGrid();
    SetShown(view->previousBtn, groupIndex != 0);
    // PageCount follows the tab in force: with 5 pages the next button hides at groupIndex 4.
    SetShown(view->nextBtn, groupIndex < PageCount() - 1);
}

// Takes the next pictures the cells wait for: decoded ahead, most are ready by now, and a
// load that is not waits for that one picture only.
void TattooBookController::Update() {
    if (justDrawn) {
        justDrawn = false;
        return;
    }
    // The limit spreads the loads over several frames. Entries leave from the front, so cells fill
    // in grid order, and a skipped entry counts toward the limit too.
    for (int taken = 0; taken < picturesPerFrame && !waiting.empty(); ++taken) {
        Waiting next = std::move(waiting.front());
        waiting.erase(waiting.begin());
        if (next.cell < 0 || next.cell >= static_cast<int>(buttons.size())) continue;
        buttons[static_cast<size_t>(next.cell)]->ShowPicture(next.tattoo.tattoo.Load(),
                                                              next.tattoo.tattoo.Name());
    }
}

// --- Releasing a page ----------------------------------------------------------------------

void TattooBookController::UnloadGroup(int index) {
    // The cells show only the page on screen; their pictures go with it, and so do those
    // still on their way.
    for (TattooGridButton* cell : buttons) cell->ClearPicture();
    auto* resources = GetEngine().Find<engine::Resources>();
    // Must run before the queue is cleared, since the queue holds the paths whose prefetch is to
    // be dropped.
    for (const Waiting& w : waiting)
        if (resources) resources->ForgetPrefetch(w.tattoo.tattoo.ResourcePath());
    waiting.clear();
    TattooGroupConfig* page = Page(index);
    // The cells and the queue are already emptied here, even when the index has no page.
    if (!page) return;
    auto drawn = [this](const DynamicSprite& picture) {
        // The empty test matters while no tattoo has been selected: its blank paths would
        // otherwise match every picture without a path.
        return !picture.path.empty() &&
               (picture.path == selectedTattoo.tattoo.path ||
                picture.path == selectedTattoo.outline.path ||
                picture.path == selectedTattoo.mask.path);
    };
    for (int i = 0; i < page->Count(); ++i) {
        TattooData tattoo = page->GetTattoo(i, false, 0);
        // When the reference picture belongs to the selected tattoo, all three pictures stay.
        // Otherwise each is tested alone, so a single file shared with the selected tattoo also
        // stays loaded.
        if (drawn(tattoo.tattoo)) continue;
        for (DynamicSprite* picture : {&tattoo.tattoo, &tattoo.outline, &tattoo.mask})
            if (!drawn(*picture)) picture->Unload();
    }
}

// --- The page video ------------------------------------------------------------------------

void TattooBookController::UnlockPage() {
    const int n = groupIndex + 1;
    engine::KeyValueStore* store = Store();
    if (!store) return;
    const std::string key = SaveKeys::Page(groupIndex);
    Vantor::Log("Unlocking page " + std::to_string(n), Yellow);
    // For groupIndex 0 this writes "Page1" = 1, the value PageOpen looks for. The screen does not
    // change until UpdateData runs.
    store->SetInt(key, 1);
    const int saved = store->GetInt(key, 0);
    engine::Log::Info(std::to_string(saved));
    Vantor::Log("page " + std::to_string(n) + " is " + std::to_string(saved), Green);
}

void TattooBookController::SendEvent(const std::string& name) const {
    // Without an ad service the event is dropped silently.
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent(name, {{"Placement Name", placement}}, true);
}

void TattooBookController::OnUnlockPageAd() {
    Vantor::Log("Unlocking page " + std::to_string(groupIndex + 1), Yellow);
    SendEvent("rv_click");
    pageVideo.placementKey = "Placement Name";
    pageVideo.Show(
        placement, {},
        [this](const std::string& unit, const engine::AdReward& r) { OnPageVideoDone(unit, r); },
        [this](const std::string& unit, int code) { OnPageVideoFailed(unit, code); });
}

void TattooBookController::OnPageVideoDone(const std::string&, const engine::AdReward&) {
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    pageVideo.SendComplete(placement);
    pageVideo.Finish();
    pageVideo.Unmute();
    // The key must be stored before the redraw. UpdateData then finds the page open, hides the
    // block and the video button, and does not take the closed branch that removes pageVideo's
    // handlers while this one is still running.
    UnlockPage();
    UpdateData();
}

// Nothing is stored or redrawn, so the page stays closed and its video button stays available for
// another try.
void TattooBookController::OnPageVideoFailed(const std::string&, int) {
    pageVideo.Finish();
    pageVideo.Unmute();
}
