/*
 * Checks which texts are accepted as proof that a level can be won. A real proof is made by
 * solving a small level, then altered, cut short or paired with a changed level, and each variant
 * must get its own verdict from CheckProof. Other proofs are built straight from a list of steer
 * states, which allows runs that lose or are far too long without any search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/Replay.h"
#include "game/solver/LevelProof.h"
#include "game/solver/LevelSolver.h"

namespace {

using game::BuildingBlockId;
using game::CustomLevelDataItem;
using game::solver::ProofVerdict;

constexpr BuildingBlockId A = BuildingBlockId::BounceBlockAzure;
constexpr BuildingBlockId Win = BuildingBlockId::RopeWin;

/// A climb that needs steering: the blocks step to the right.
CustomLevelDataItem Steps() {
    CustomLevelDataItem level;
    level.name = "Steps";
    for (const auto& [id, x, y] :
         std::vector<std::tuple<BuildingBlockId, float, float>>{{A, 0, 0}, {A, 1.5f, 3}, {A, 3, 6}, {Win, 3, 9}}) {
        level.listBlocks.push_back({id, {x, y}});
    }
    return level;
}

std::string FoundProof(const CustomLevelDataItem& level) {
    game::solver::SolveRequest request;
    request.level = game::solver::LevelSource::Custom(level);
    request.budgetMs = 120'000.0;
    request.budgetTicks = 3'000'000;
    const game::solver::SolveResult found = game::solver::SolveLevel(request);
    EXPECT_TRUE(found.found) << found.message;
    return game::solver::ProofText(level, found);
}

// The identity comes from this level's content hash, so the proof matches the level and is judged
// by how the steering plays. Each list entry steers one tick.
std::string ProofOfSteering(const CustomLevelDataItem& level, const std::vector<game::SteerState>& steering) {
    return game::Replay::FromSteering(game::ReplayIdentity::Custom(level.ContentHash()), 1, steering).ToText();
}

TEST(LevelProof, OnlyARunThatWinsTheLevelItCameWithHolds) {
    const CustomLevelDataItem level = Steps();
    const std::string proof = FoundProof(level);
    ASSERT_FALSE(proof.empty());

    // Moves the third block from x = 3 to x = -3. That changes the blocks the proof was made for,
    // so the same text must be refused as belonging to another level.
    CustomLevelDataItem moved = level;
    moved.listBlocks[2].pos.x = -3.0f;
    const game::Replay played = *game::Replay::FromText(proof).replay;
    std::vector<game::SteerState> half;
    // Ticks count from 1 and the halving rounds down: a run of 301 ticks keeps ticks 1 to 150.
    for (int t = 1; t <= played.PlayedTicks() / 2; ++t) half.push_back(played.SteerAt(t));
    std::string damaged = proof;
    // Picks a letter that differs from the one already there, so the text is changed whatever the
    // middle character is.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';

    // The two oversized rows reach the limit differently: one is 1,048,576 characters of text, the
    // other a well-formed replay of 648,000 ticks, three hours at 60 ticks a second.
    const struct {
        const char* what;
        const CustomLevelDataItem& level;
        std::string proof;
        ProofVerdict verdict;
    } cases[] = {
        {"the run found", level, proof, ProofVerdict::Wins},
        {"no proof", level, "", ProofVerdict::NoProof},
        {"a proof of other blocks", moved, proof, ProofVerdict::OtherLevel},
        {"a damaged proof", level, damaged, ProofVerdict::NotAReplay},
        {"not a replay at all", level, "{\"x\":1}", ProofVerdict::NotAReplay},
        {"the first half of the run", level, ProofOfSteering(level, half), ProofVerdict::Loses},
        {"no steering at all", level, ProofOfSteering(level, std::vector<game::SteerState>(1200)), ProofVerdict::Loses},
        {"a huge text", level, std::string(1 << 20, 'A'), ProofVerdict::TooLarge},
        {"hours of ticks", level, ProofOfSteering(level, std::vector<game::SteerState>(3 * 3600 * 60)),
         ProofVerdict::TooLarge},
    };
    for (const auto& c : cases) {
        const game::solver::ProofCheck check = game::solver::CheckProof(c.level, c.proof);
        EXPECT_EQ(check.verdict, c.verdict) << c.what << ": " << check.reason;
        EXPECT_EQ(check.Holds(), c.verdict == ProofVerdict::Wins) << c.what;
    }
}

TEST(LevelProof, AProofThatPlaysTooLongForTheTimeLimitIsRefused) {
    const CustomLevelDataItem level = Steps();
    // The steering is merely idle, and a shorter idle run gets Loses under the default limits, so
    // TooLarge here has to come from the time limit.
    game::solver::ProofLimits limits;
    limits.maxMs = 0.0;  // any play takes longer
    const game::solver::ProofCheck check =
        game::solver::CheckProof(level, ProofOfSteering(level, std::vector<game::SteerState>(2000)), limits);
    EXPECT_EQ(check.verdict, ProofVerdict::TooLarge) << check.reason;
}

}  // namespace
