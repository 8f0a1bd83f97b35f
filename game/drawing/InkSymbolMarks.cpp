/*
 * Polls a saved setting and switches a list of marks to match, touching them only when the value
 * changes.
 */
#include "game/drawing/InkSymbolMarks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/SaveKeys.h"

void InkSymbolMarks::OnEnable() { Follow(); }

void InkSymbolMarks::Update() { Follow(); }

void InkSymbolMarks::Follow() {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    const int on = store && SaveKeys::InkSymbols.Read(*store) == 1 ? 1 : 0;
    // The initial -1 equals neither state, so the first call gets past this.
    if (on == shown) return;
    shown = on;
    for (engine::GameObject* mark : marks)
        if (mark) mark->SetActive(on == 1);
}
