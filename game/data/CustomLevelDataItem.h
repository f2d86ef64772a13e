#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelBlockDataItem.h"
#include "game/data/PlacedBlock.h"

namespace game {

/// One custom level: a named list of placed blocks. A level is identified by its object, never by its value: the
/// lists that hold levels hold shared pointers, so a level shown in a list, edited and played is one object.
/// The saving operations save the player's custom levels through the store (MyStorage::Instance), whichever list
/// holds the level; without a store they only change the level in memory.
class CustomLevelDataItem {
public:
    std::string uid;                                   ///< database key; empty until first shared
    std::string name;                                  ///< as typed by the player
    std::vector<CustomLevelBlockDataItem> listBlocks;  ///< in placing order
    std::string author;                                ///< display name written when the record was made
    int32_t collectedStars = 0;                        ///< best stars collected playing it from the own list
    /// A winning run of these very blocks was found (the editor's Verify); any change of the blocks clears it.
    bool verified = false;
    std::string proof;  ///< that run, as the text of a replay (Replay::ToText); empty while not verified

    /// A level with all defaults.
    CustomLevelDataItem() = default;
    /// A new, empty level by the current player (the store's display name; empty when there is no store).
    explicit CustomLevelDataItem(std::string levelName);

    /// How many Star blocks the level holds: the most stars it can give.
    [[nodiscard]] int TotalStars() const;
    /// At least five blocks, one of them the win rope.
    [[nodiscard]] bool IsEligibleShare() const;
    /// Replaces the blocks with the editor's placed blocks, in order, at their objects' current world positions
    /// (an entry whose object is gone is left out); saves. Blocks that come out different clear the verified mark.
    void SetListBlocks(const std::vector<PlacedBlock>& placedBlocks);
    /// Marks the level verified with the winning run that proves it, and saves.
    void MarkVerified(std::string proofText);
    /// The CRC-32 of the blocks (kind and the bits of both coordinates, in order): what a proof names, so a
    /// proof of other blocks is told apart. The name does not count.
    [[nodiscard]] uint32_t ContentHash() const;
    /// Stores newVal and saves only when it beats collectedStars.
    void SetCollectedStars(int newVal);
    /// Sets collectedStars to 0 and saves.
    void ResetCollectedStars();
    /// Renames the level and saves; no validation.
    void ChangeLevelName(std::string newName);
    /// The uploaded form's JSON text, with a fresh random magicNumber in [0, 2147483647).
    [[nodiscard]] std::string ToJson() const;
    /// A copy for the player's own list: empty uid, the same name, copies of the blocks, the current player as
    /// author, no collected stars. This level is not changed.
    [[nodiscard]] CustomLevelDataItem ToDownloadedModel() const;
};

/// Writes the stored form; the verified mark and its proof only on a verified level, so every other level is stored
/// as it always was. Reading takes records with or without them (without: unverified).
void ToJson(nlohmann::ordered_json& json, const CustomLevelDataItem& level);
void FromJson(const nlohmann::ordered_json& json, CustomLevelDataItem& level);
inline void to_json(nlohmann::ordered_json& json, const CustomLevelDataItem& level) {
    ToJson(json, level);
}
inline void from_json(const nlohmann::ordered_json& json, CustomLevelDataItem& level) {
    FromJson(json, level);
}

/// The lists of levels the records hold.
using CustomLevelList = std::vector<std::shared_ptr<CustomLevelDataItem>>;

/// Writes a held level (an empty pointer as a level with all defaults, so the text always reads back).
void ToJson(nlohmann::ordered_json& json, const std::shared_ptr<CustomLevelDataItem>& level);
/// Reads a level into a new object, so a failed or repeated read never changes a level someone holds.
void FromJson(const nlohmann::ordered_json& json, std::shared_ptr<CustomLevelDataItem>& level);
/// Reads a level-list member of a record if present; a null element becomes a level with all defaults.
void ReadLevelListMember(const nlohmann::ordered_json& record, const char* memberName, CustomLevelList& list);

}  // namespace game
