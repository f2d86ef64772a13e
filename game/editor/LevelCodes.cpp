/*
 * Turns a level into clipboard text and such text back into a stored level. Copying reports its
 * own outcome in a popup, while adding only returns the fault and leaves telling the player to its
 * caller.
 */
#include "game/editor/LevelCodes.h"

#include "engine/core/Engine.h"
#include "game/data/MyStorage.h"
#include "game/ui/PopupConfirm.h"

namespace game {

void LevelCodes::CopyToClipboard(engine::Engine& engine, const CustomLevelDataItem& level) {
    const bool copied = engine.clipboard().SetText(LevelShareCode::Encode(level));
    PopupConfirm::ShowOkConfirm(copied ? "Level code copied.\nSend it to a friend: pasted on the My Levels tab, it "
                                         "adds this level."
                                       : "The level code could not be copied.",
                                nullptr);
}

LevelShareCode::Fault LevelCodes::AddFromCode(std::string_view text) {
    const LevelShareCode::Reading read = LevelShareCode::Decode(text);
    // A text without a level leaves here, before the storage is touched.
    if (!read.level) return read.fault;
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->CustomLevelData().DownloadLevel(*read.level);
    return LevelShareCode::Fault::None;
}

}  // namespace game
