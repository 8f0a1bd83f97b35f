#include "game/library/SafeAreaRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/RectTransform.h"

void SafeAreaRect::Start() {
    if (!rectTrans) rectTrans = gameObject().GetComponent<engine::ui::RectTransform>();
    const engine::Platform& platform = GetEngine().platform();
    engine::Vec2 screen = platform.screenSize;
    // A window with no size yet has no safe area to speak of; the anchors stay as built.
    if (!rectTrans || screen.x < 1 || screen.y < 1) return;
    engine::Rect safe = platform.SafeArea();
    rectTrans->anchorMin = {safe.x / screen.x, safe.y / screen.y};
    rectTrans->anchorMax = {safe.xMax() / screen.x, safe.yMax() / screen.y};
}
