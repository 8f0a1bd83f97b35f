/*
 * Keeps one item of a button row marked and runs its action. Init wires each button to clear the
 * marks, show its own and call the action; SelectItem fires that same click, so it relies on Init
 * having run.
 */
#include "game/drawing/BrushSettingView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

void ShowMark(engine::ui::Image* mark, bool shown) {
    if (mark) mark->gameObject().SetActive(shown);
}

}  // namespace

void BrushSettingView::Init(std::vector<std::function<void()>> btnClicked) {
    if (btnClicked.size() > btns.size())
        engine::Log::Error("BrushSettingView '" + gameObject().name + "': " +
                           std::to_string(btnClicked.size()) + " actions for " +
                           std::to_string(btns.size()) + " items; the extra ones are unbound");
    for (size_t i = 0; i < btnClicked.size() && i < btns.size(); ++i) {
        engine::ui::Button* button = btns[i].btn;
        if (!button) continue;
        // Without this, a second Init would leave the earlier handler connected and one click
        // would run both actions.
        button->onClick.DisconnectAll();
        // The handler looks the mark up in btns at click time, so the list must keep its items
        // after Init.
        button->onClick.Connect(*this, [this, i, action = std::move(btnClicked[i])] {
            engine::Log::Info("CALLED WIDTH BUTTON = " + std::to_string(i));
            DisableAll();
            ShowMark(btns[i].selection, true);
            if (action) action();
        });
    }
}

void BrushSettingView::Show() {
    if (bg) bg->SetActive(true);
}

void BrushSettingView::Hide() {
    if (bg) bg->SetActive(false);
}

void BrushSettingView::SelectItem(int index) {
    if (index < 0 || index >= static_cast<int>(btns.size()) || !btns[index].btn) {
        engine::Log::Error("BrushSettingView '" + gameObject().name + "': no item " +
                           std::to_string(index) + " to select");
        return;
    }
    btns[index].btn->onClick.Invoke();
}

void BrushSettingView::DisableAll() {
    for (const ButtonData& item : btns) ShowMark(item.selection, false);
}
