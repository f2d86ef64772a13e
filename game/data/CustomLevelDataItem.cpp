/*
 * Carries a custom level through its life: edits change the object and then write the player's
 * levels through the store, and the JSON functions turn it into the stored and the uploaded form
 * and back. The verified mark and the proof travel as a pair: MarkVerified sets both,
 * SetListBlocks clears both when the blocks change, and both writers leave them out for an
 * unverified level. The readers overwrite just the members a record has, so what the target held
 * before matters.
 */
#include "game/data/CustomLevelDataItem.h"

#include <algorithm>
#include <utility>

#include "engine/data/Random.h"
#include "game/data/BlockContentHash.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/data/CustomLevelRules.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

constexpr int32_t kMagicNumberEnd = 2147483647;  // exclusive upper end of the sort numbers

void SaveCustomLevels() {
    if (MyStorage* storage = MyStorage::Instance.Get()) storage->SaveCustomLevelData();
}

std::string CurrentUserName() {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage != nullptr ? storage->GetUserName() : std::string();
}

}  // namespace

CustomLevelDataItem::CustomLevelDataItem(std::string levelName)
    : name(std::move(levelName)), author(CurrentUserName()) {}

int CustomLevelDataItem::TotalStars() const {
    return static_cast<int>(std::count_if(listBlocks.begin(), listBlocks.end(), [](const CustomLevelBlockDataItem& b) {
        return b.id == BuildingBlockId::Star;
    }));
}

bool CustomLevelDataItem::IsEligibleShare() const {
    return CustomLevelRules::CanShare(listBlocks);
}

// Builds the new list apart from listBlocks so that the two can be compared before the old one
// goes. The level is saved even when nothing changed.
void CustomLevelDataItem::SetListBlocks(const std::vector<PlacedBlock>& placedBlocks) {
    std::vector<CustomLevelBlockDataItem> blocks;
    blocks.reserve(placedBlocks.size());
    for (const PlacedBlock& placed : placedBlocks) {
        const engine::GameObject* obj = placed.obj.Get();
        if (obj == nullptr) continue;
        const engine::Vector3 position = obj->transform().Position();
        blocks.push_back({placed.id, {position.x, position.y}});
    }
    // A save that changes nothing (a block picked up and put back) keeps the proof, which still holds.
    if (blocks != listBlocks) {
        // The comparison goes by position in the list, so the same blocks in another order also
        // clear the mark; ContentHash depends on the order as well.
        verified = false;
        proof.clear();
    }
    listBlocks = std::move(blocks);
    SaveCustomLevels();
}

// Does not compare the run with the blocks, so the blocks it was played on must already be in
// listBlocks: a later SetListBlocks with different ones clears the mark again.
void CustomLevelDataItem::MarkVerified(std::string proofText) {
    verified = true;
    proof = std::move(proofText);
    SaveCustomLevels();
}

uint32_t CustomLevelDataItem::ContentHash() const {
    return BlockContentHash(listBlocks);
}

void CustomLevelDataItem::SetCollectedStars(int newVal) {
    // With 2 stars held, a result of 1 or 2 ends here without a save, and 3 goes on to be stored.
    if (newVal <= collectedStars) return;
    collectedStars = newVal;
    SaveCustomLevels();
}

void CustomLevelDataItem::ResetCollectedStars() {
    collectedStars = 0;
    SaveCustomLevels();
}

void CustomLevelDataItem::ChangeLevelName(std::string newName) {
    name = std::move(newName);
    SaveCustomLevels();
}

std::string CustomLevelDataItem::ToJson() const {
    // The braces fill the members by position, so this order must match the declaration of
    // CustomLevelDataItem_Online. The number comes from the global generator, so two calls on an
    // unchanged level can give different texts.
    const CustomLevelDataItem_Online online{
        name, listBlocks, author, engine::Random::Global().Range(0, kMagicNumberEnd), verified, verified ? proof : ""};
    return engine::ToJsonText(online);
}

CustomLevelDataItem CustomLevelDataItem::ToDownloadedModel() const {
    CustomLevelDataItem copy(name);  // author: the current player
    copy.listBlocks = listBlocks;    // block records are values, so these are separate copies
    copy.verified = verified;        // the same blocks: the proof holds for the copy too
    copy.proof = proof;
    return copy;
}

void ToJson(nlohmann::ordered_json& json, const CustomLevelDataItem_Online& level) {
    using engine::json_detail::WriteMember;
    json = nlohmann::ordered_json::object();
    WriteMember(json, "name", level.name);
    WriteMember(json, "listBlocks", level.listBlocks);
    WriteMember(json, "author", level.author);
    WriteMember(json, "magicNumber", level.magicNumber);
    if (!level.verified) return;
    WriteMember(json, "verified", level.verified);
    WriteMember(json, "proof", level.proof);
}

void FromJson(const nlohmann::ordered_json& json, CustomLevelDataItem_Online& level) {
    using engine::json_detail::ReadMember;
    engine::json_detail::RequireObject(json);
    ReadMember(json, "name", level.name);
    ReadMember(json, "listBlocks", level.listBlocks);
    ReadMember(json, "author", level.author);
    ReadMember(json, "magicNumber", level.magicNumber);
    ReadMember(json, "verified", level.verified);
    ReadMember(json, "proof", level.proof);
}

void ToJson(nlohmann::ordered_json& json, const CustomLevelDataItem& level) {
    using engine::json_detail::WriteMember;
    json = nlohmann::ordered_json::object();
    WriteMember(json, "uid", level.uid);
    WriteMember(json, "name", level.name);
    WriteMember(json, "listBlocks", level.listBlocks);
    WriteMember(json, "author", level.author);
    WriteMember(json, "collectedStars", level.collectedStars);
    if (!level.verified) return;
    WriteMember(json, "verified", level.verified);
    WriteMember(json, "proof", level.proof);
}

void FromJson(const nlohmann::ordered_json& json, CustomLevelDataItem& level) {
    using engine::json_detail::ReadMember;
    engine::json_detail::RequireObject(json);
    ReadMember(json, "uid", level.uid);
    ReadMember(json, "name", level.name);
    ReadMember(json, "listBlocks", level.listBlocks);
    ReadMember(json, "author", level.author);
    ReadMember(json, "collectedStars", level.collectedStars);
    ReadMember(json, "verified", level.verified);
    ReadMember(json, "proof", level.proof);
}

void ToJson(nlohmann::ordered_json& json, const std::shared_ptr<CustomLevelDataItem>& level) {
    // The conditional yields a temporary, a copy of the held level or one with defaults, which
    // lives until the inner call returns.
    ToJson(json, level ? *level : CustomLevelDataItem());
}

void FromJson(const nlohmann::ordered_json& json, std::shared_ptr<CustomLevelDataItem>& level) {
    // Starting from defaults matters because unverified records are written without verified and
    // proof: read into a used object, they would leave its old mark in place.
    auto fresh = std::make_shared<CustomLevelDataItem>();
    FromJson(json, *fresh);
    level = std::move(fresh);
}

void ReadLevelListMember(const nlohmann::ordered_json& record, const char* memberName, CustomLevelList& list) {
    engine::json_detail::ReadMember(record, memberName, list);
    // The loop runs whether or not the record had the member, so callers can dereference each
    // element afterwards.
    for (auto& level : list) {
        if (!level) level = std::make_shared<CustomLevelDataItem>();
    }
}

}  // namespace game
