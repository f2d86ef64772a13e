#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

/// Keeps the two killing wall columns on the left and right edges of the view, stacking pieces of
/// one template in pairs whenever the view climbs past the top or sinks past the bottom of the
/// stack, and keeps a floor on the bottom edge of the view. Only the ends of the left column are
/// tracked, so the per-frame cost does not grow with the number of pieces. Pieces more than a view
/// height beyond the view rest with their pictures and colliders switched off, so a stack grown
/// over a long climb costs no more per frame than a short one.
class WallsManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> leftWallsParent;   ///< parent of the left pieces, on the view's left edge
    engine::Ref<engine::GameObject> rightWallsParent;  ///< parent of the right pieces, on the view's right edge
    engine::Ref<engine::GameObject> bottomWall;        ///< the floor, stretched to the view's width
    const engine::Template* wallPrefab = nullptr;      ///< one wall piece (pivot at its centre)

    /// The walls of the loaded gameplay scene.
    static inline constinit thread_local engine::Ref<WallsManager> Instance;

    /// The width of one wall piece in world units, measured once from the template (0 without one).
    [[nodiscard]] float WallWidth();

private:
    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;

    /// A left piece and the right piece at its height, with the left one's extent in world y, read
    /// once when stacked: pieces never move once stacked (their columns only move sideways, at Start).
    struct PiecePair {
        engine::Ref<engine::GameObject> left;
        engine::Ref<engine::GameObject> right;
        engine::Ref<engine::SpriteRenderer> look;  // the left piece's picture, null without one
        float low = 0.0f;                          // the left picture's world bounds, bottom and top
        float high = 0.0f;
    };

    /// Grows the stack where the view (centre `camY`, height `viewHeight`) passes one of its ends.
    void CheckFilledWalls(float camY, float viewHeight);
    void CreateWalls(bool isTop);
    /// Records a new pair at the top or the bottom of the stack, awake only when next to the awake ones.
    void AddPair(engine::GameObject& left, engine::GameObject& right, bool isTop);
    /// Wakes the pairs within a view height of the view and puts the ones beyond it to rest.
    void RestFarPieces(float camY, float viewHeight);
    /// Whether a pair lies wholly below `low` (-1), wholly above `high` (+1) or between (0).
    [[nodiscard]] static int Side(const PiecePair& pair, float low, float high);
    static void SetAwake(const PiecePair& pair, bool awake);
    void SetBottomWallPos(float camY, float viewHeight);
    /// Notes where the stack's end pieces reach, for the per-frame checks.
    void NoteEnds();
    /// The camera's world y, the centre of the view; false when there is no camera.
    [[nodiscard]] static bool GetCameraY(float& camY);

    engine::Ref<engine::SpriteRenderer> topSideWall;     // the highest left piece
    engine::Ref<engine::SpriteRenderer> bottomSideWall;  // the lowest left piece
    float topEdge = 0.0f;                                // the highest left piece's top, world y
    float bottomEdge = 0.0f;                             // the lowest left piece's bottom, world y
    float wallWidth = -1.0f;                             // not yet measured while <= 0
    bool isPrefabUnusable = false;                       // the template has no sprite of height: stacking stops
    std::vector<PiecePair> pairs;                        // every pair, lowest first
    size_t awakeLow = 0;                                 // pairs [awakeLow, awakeHigh) have their parts on
    size_t awakeHigh = 0;
    float lastRestCamY = 0.0f;  // the camera's y when the awake pairs were last chosen
};

}  // namespace game
