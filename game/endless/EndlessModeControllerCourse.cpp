// The endless course: block sizes, the obstacle chance, the layers spawned above the view and the blocks
// taken away below it.

#include <iterator>

#include "engine/data/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/endless/EndlessModeController.h"
#include "game/endless/EndlessPlacement.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/IPooledBlock.h"
#include "game/gameplay/IResetBlock.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/WallsManager.h"
#include "game/util/MyUtils.h"

namespace game {

// ------------------------------------------------------------------ sizes and chance

float EndlessModeController::MaxBlockHeight() {
    // Zero doubles as "not measured yet": once a positive height is found it is kept, but while
    // the catalogue is missing or yields no height, a call returns 0 and the next one measures
    // again.
    if (maxBlockHeight > 0.0f) return maxBlockHeight;
    if (cfgInGameBlocks != nullptr) {
        for (const ListBlockItem& item : cfgInGameBlocks->listBlocks) {
            if (item.block == nullptr) continue;
            const float h = MeasureTemplate(*item.block).y;
            if (h > maxBlockHeight) maxBlockHeight = h;
        }
    }
    return maxBlockHeight;
}

engine::Vector2 EndlessModeController::BasicBlockSize() {
    // The optional tells "never asked" from a measured zero, so a zero size, as kept when the
    // catalogue has no such block, is not looked up again while it is held.
    if (!basicBlockSize) {
        const engine::Template* basic =
            cfgInGameBlocks ? cfgInGameBlocks->GetBlock(BuildingBlockId::BounceBlockAzure) : nullptr;
        basicBlockSize = basic ? MeasureTemplate(*basic) : engine::Vector2{};
    }
    return *basicBlockSize;
}

// The chance climbs linearly with the layers spawned so far. With 50 for obstacleRateMaxLayers and
// 40 for obstacleRateMaxPercent, layer 25 gives t = 0.5 and a chance of 20, so draws below 20
// bring an obstacle.
bool EndlessModeController::IsSpawnObstacle() {
    const auto n = static_cast<float>(numSpawnedLayers);
    // A plateau of no layers at all means the full chance from the first layer on.
    const float t =
        obstacleRateMaxLayers > 0.0f ? engine::Clamp01(n / obstacleRateMaxLayers) : (n > 0.0f ? 1.0f : 0.0f);
    const float chance = obstacleRateMaxPercent * t;
    // Drawn even when the chance is 0, so a call takes one number from the generator whatever the
    // settings.
    const float draw = engine::Random::Global().Range(0.0f, 99.9f);
    // The draw may land on 99.9 itself; a chance of 99.9 or more is a certainty all the same.
    return draw < chance || chance >= 99.9f;
}

engine::Vector2 EndlessModeController::MeasureTemplate(const engine::Template& tmpl) {
    engine::GameObject& holder = engine().CreateObject("EndlessMeasure");
    // Switched off before the copy is made under it, so the measuring copy does not join the
    // running scene; destroying the holder afterwards takes the copy along, which is why the size
    // is read first.
    holder.SetActive(false);
    engine::GameObject& copy = engine().Instantiate(tmpl, &holder.transform());
    const engine::Vector2 size = MyUtils::GetSpriteSizeRecursive(copy);
    engine().Destroy(holder);
    return size;
}

engine::Vector2 EndlessModeController::MeasureBlockSize(engine::GameObject& block, BuildingBlockId blockId) {
    const auto slot = static_cast<size_t>(blockId);
    // A kind outside the table is measured on each call. Within it, the first block measured sets
    // the size for its whole kind, so blocks of one kind are taken to be equally large.
    if (slot >= blockSizes.size()) return MyUtils::GetSpriteSizeRecursive(block);
    if (!blockSizes[slot]) blockSizes[slot] = MyUtils::GetSpriteSizeRecursive(block);
    return *blockSizes[slot];
}

// ------------------------------------------------------------------ the course

bool EndlessModeController::GetCameraY(float& camY) {
    const engine::Camera* cam = MyCamera::Instance ? MyCamera::Instance->mainCamera.Get() : nullptr;
    if (cam == nullptr) cam = MyUtils::MainCamera();
    if (cam == nullptr) return false;
    camY = cam->transform().Position().y;
    return true;
}

bool EndlessModeController::GetView(float& camY, float& halfHeight) {
    // A kept view answers before the camera is asked, and a kept failure stays a failure.
    if (keptView.kept) {
        camY = keptView.camY;
        halfHeight = keptView.halfHeight;
        return keptView.ok;
    }
    if (!GetCameraY(camY)) return false;
    halfHeight = MyUtils::WindowSizeInWorld().y * 0.5f;
    return true;
}

void EndlessModeController::SpawnLayers() {
    float camY = 0.0f, halfHeight = 0.0f;
    // Without a positive layer height the course would never reach the horizon.
    if (!(blocksDistance.y > 0.0f) || !GetView(camY, halfHeight)) return;
    // Half the tallest block is added so that a block enters from outside the view. With the
    // camera at 10, a half height of 5 and a tallest block of 2, the horizon is 16: a block
    // centred there has its lower edge at 15, the view's top.
    const float horizon = camY + halfHeight + MaxBlockHeight() * 0.5f;
    while (BlockYPos() < horizon) SpawnALayer();
}

void EndlessModeController::SpawnALayer() {
    const int n = numSpawnedLayers;
    // Layers 0 and 1 take a starting kind, later ones a base kind.
    const BuildingBlockId kind =
        n <= 1 ? cfgEndlessBlocks->RandomAStartingBlock() : cfgEndlessBlocks->RandomABaseBlock();
    engine::GameObject* block = SpawnABlock(kind, false);
    // The base block is placed before the obstacle, whose x depends on it, and while prevBlock
    // still names the layer below.
    if (block != nullptr) SetBaseBlockPos(*block, kind);
    // The chance is asked first, so layer 0 and a layer without a block use up a draw too.
    // Reordering these conditions would shift the later random numbers and change the course grown
    // from a given generator state.
    if (IsSpawnObstacle() && n >= 1 && block != nullptr) {
        const BuildingBlockId obstacleKind = cfgEndlessBlocks->RandomAnObstacleBlock();
        if (engine::GameObject* obstacle = SpawnABlock(obstacleKind, true)) {
            SetObstacleBlockPos(*obstacle, obstacleKind, *block);
        }
    }
    // Null after a failed spawn: the next base block then has no neighbour to limit its step and
    // may land anywhere between the walls.
    prevBlock = block;
    // Raised last, because the spawning and both placements above read it as the current layer,
    // and raised even without a block, which leaves a gap instead of trying the same height again.
    numSpawnedLayers = n + 1;
}

engine::GameObject* EndlessModeController::SpawnABlock(BuildingBlockId blockId, bool isObstacle) {
    const engine::Template* tmpl = cfgInGameBlocks ? cfgInGameBlocks->GetBlock(blockId) : nullptr;
    ObjectPool* pool = poolBlocks.Get();
    if (tmpl == nullptr || pool == nullptr) return nullptr;
    engine::GameObject& obj = pool->Spawn(*tmpl);
    // The entry is what RemoveObscureBlocks later walks to hand the block back. The position is
    // not set here; the caller does that.
    listBlocks.push_back({blockId, &obj, numSpawnedLayers, isObstacle, obj.GetComponent<BlockFall>()});
    // A reused block may come back fallen or turned.
    if (IResetBlock* reset = obj.GetComponent<IResetBlock>()) reset->ResetBlock(false);
    // Every part with a state of its own starts as in a new block, so a run depends only on its start.
    for (IPooledBlock* part : obj.GetComponentsInChildren<IPooledBlock>(true)) part->OnSpawnedFromPool();
    return &obj;
}

void EndlessModeController::SetBaseBlockPos(engine::GameObject& block, BuildingBlockId blockId) {
    const float x = CalculateBlockXPos(block, blockId, true, prevBlock.Get());
    const float y = blocksDistance.y * static_cast<float>(numSpawnedLayers);
    engine::Transform& t = block.transform();
    t.SetPosition({x, y, t.Position().z});
}

void EndlessModeController::SetObstacleBlockPos(engine::GameObject& obstacleBlock, BuildingBlockId obstacleBlockId,
                                                const engine::GameObject& baseBlock) {
    const float h = GetBlockSize(obstacleBlock, obstacleBlockId).y;
    const float x = CalculateBlockXPos(obstacleBlock, obstacleBlockId, false, &baseBlock);
    const float bh = BasicBlockSize().y;
    const float dy = blocksDistance.y;
    const float layerY = dy * static_cast<float>(numSpawnedLayers);
    // Leaves room for half a basic block and half the obstacle at both ends. With layers 4 apart,
    // both heights 1 and layer 2, y lies between 9 and 11, clear of basic blocks at 8 and 12.
    const float y = EndlessPlacement::DrawBetween(layerY + bh * 0.5f + h * 0.5f, layerY + dy - bh * 0.5f - h * 0.5f);
    engine::Transform& t = obstacleBlock.transform();
    t.SetPosition({x, y, t.Position().z});
}

float EndlessModeController::CalculateBlockXPos(engine::GameObject& block, BuildingBlockId blockId, bool isBaseBlock,
                                                const engine::GameObject* prev) {
    // A centre block returns before any random number is drawn.
    if (cfgEndlessBlocks->IsCenterBlock(blockId)) return 0.0f;
    const float hw = GetBlockSize(block, blockId).x * 0.5f;
    const float wallWidth = WallsManager::Instance ? WallsManager::Instance->WallWidth() : 0.0f;
    // The limit is for the block's centre: a window 10 wide, walls of 1 and a block 2 wide give -3
    // to 3. It turns negative when the block is wider than the gap, an empty range that DrawX
    // settles.
    const float maxX = MyUtils::WindowSizeInWorld().x * 0.5f - wallWidth - hw;
    const XRange walls{-maxX, maxX};
    XRange range = walls;
    if (prev != nullptr) {
        const float prevX = prev->transform().Position().x;
        // Only base blocks are held within blocksDistance.x of the previous one; an obstacle may
        // use the full width.
        if (isBaseBlock) {
            range.minX = std::fmax(range.minX, prevX - blocksDistance.x);
            range.maxX = std::fmin(range.maxX, prevX + blocksDistance.x);
        }
        if (cfgEndlessBlocks->IsDownDestroyBlock(blockId)) {
            const float bw = BasicBlockSize().x;
            float left = prevX - bw * 0.5f;
            float right = prevX + bw * 0.5f;
            if (!isBaseBlock) {
                // The obstacle's whole width keeps clear of a basic-sized block at prev.
                left -= hw;
                right += hw;
            }
            // For an obstacle 2 wide, a basic block 2 wide at x = 2 gives the band 0 to 4; cut
            // from -3 to 3, that leaves -3 to 0. A base block's band is not widened, so only its
            // centre keeps out.
            range = EndlessPlacement::CutBand(range, left, right);
        }
    }
    return EndlessPlacement::DrawX(range, walls);
}

void EndlessModeController::RemoveObscureBlocks() {
    float camY = 0.0f, halfHeight = 0.0f;
    if (!GetView(camY, halfHeight)) return;
    const float bottom = camY - halfHeight;
    // Backwards, so an erased entry does not disturb the ones still to be visited.
    for (size_t i = listBlocks.size(); i-- > 0;) {
        engine::GameObject* block = listBlocks[i].block.Get();
        if (block == nullptr) {  // destroyed by something else: nothing left to hand back
            listBlocks.erase(listBlocks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const BuildingBlockId kind = listBlocks[i].id;
        float y = block->transform().Position().y;
        if (kind == BuildingBlockId::FallBlock) {
            // A falling block counts at its resting place.
            if (const BlockFall* fall = listBlocks[i].fall.Get()) y = fall->StaticPos().y;
        }
        const float top = y + GetBlockSize(*block, kind).y * 0.5f;
        // The block goes only once its upper edge is below the view; one just touching the bottom
        // edge stays.
        if (top < bottom) {
            if (ObjectPool* pool = poolBlocks.Get()) pool->Despawn(*block);
            listBlocks.erase(listBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace game
