#include "game/solver/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <queue>
#include <unordered_set>
#include <utility>

#include "game/gameplay/BlockFall.h"
#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/Turret.h"
#include "game/solver/LegPlan.h"
#include "game/solver/LevelPlay.h"

namespace game::solver {

const char* SolveStopName(SolveStop stop) {
    switch (stop) {
        case SolveStop::Found:
            return "found";
        case SolveStop::Exhausted:
            return "exhausted";
        case SolveStop::TickBudget:
            return "tick-budget";
        case SolveStop::TimeBudget:
            return "time-budget";
        case SolveStop::Cancelled:
            return "cancelled";
        case SolveStop::Unplayable:
            return "unplayable";
    }
    return "exhausted";
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxLegTicks = 420;     // no leg lasts this long: a bounce takes about 105 ticks
constexpr int kMaxLegs = 400;         // legs of one run, at the most
constexpr double kStarWorth = 12.0;   // a star the goal wants counts as this much climb (world units)
constexpr double kLeftBehind = 10.0;  // and one left far below as this much less
constexpr float kBehindBy = 1.5f;     // a star this far below the block bounced on counts as left behind
constexpr double kTryCost = 0.6;      // each leg tried from a state makes it this much less attractive
constexpr double kTickCost = 0.002;   // of two states alike, the earlier one first
constexpr int kVisitsPerPlace = 3;    // states on one block with the same stars, at the most

/// A leg's plan as a number, to remember which plans went wrong from a place.
uint64_t PlanKey(const LegPlan& plan) {
    uint64_t h = 7;
    for (const int64_t v : {static_cast<int64_t>(plan.target), static_cast<int64_t>(plan.rope),
                            static_cast<int64_t>(plan.star), static_cast<int64_t>(plan.delay),
                            static_cast<int64_t>(std::lround(plan.offset * 100.0f)), static_cast<int64_t>(plan.lead)}) {
        h = h * 1000003u ^ static_cast<uint64_t>(v + 1000);
    }
    return h;
}

/// Where a state stands: the block bounced on and the stars taken.
using Place = std::pair<int, uint64_t>;

struct Node {
    Place place;
    SteerRuns input;
    std::vector<LegPlan> legs;
    size_t next = 0;
    double score = 0.0;
    int legsRun = 0;
};

struct Entry {
    double priority;
    int node;
    bool operator<(const Entry& o) const { return priority < o.priority; }
};

uint64_t Mix(uint64_t h, int64_t v) {
    h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

int64_t Quantise(float v, float step) {
    return static_cast<int64_t>(std::lround(v / step));
}

/// Whether anything of the level moves by itself (so a state depends on the time).
bool LevelMoves(const LevelPlay& play) {
    for (const engine::GameObject* block : play.LevelBlocks()) {
        if (block->GetComponentInChildren<BlockRope>() || block->GetComponentInChildren<BlockRopeCircle>() ||
            block->GetComponentInChildren<Turret>()) {
            return true;
        }
    }
    return false;
}

class Search {
public:
    Search(const SolveRequest& request, const SolveControl& control)
        : request_(request), control_(control), start_(Clock::now()) {}

    SolveResult Run();

private:
    [[nodiscard]] double ElapsedMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }
    /// A play standing at a node's state: the one parked there, or a fresh one replaying its input.
    std::unique_ptr<LevelPlay> PlayAt(int node);
    /// Ends a play, counting its ticks.
    void Retire(std::unique_ptr<LevelPlay> play);
    /// Ticks run so far: by the plays ended and the one parked.
    [[nodiscard]] int64_t Ticks() const { return ticksDone_ + (parked_ ? parked_->EngineTicks() : 0); }
    void Park(int node, std::unique_ptr<LevelPlay> play);
    [[nodiscard]] uint64_t StateKey(const LevelPlay& play) const;
    [[nodiscard]] double Score(const LevelPlay& play) const;
    [[nodiscard]] int StarsNeeded(const LevelPlay& play) const { return needStars_ - play.StarsTaken(); }
    /// Makes a node of the play's state, unless one alike was explored; true when added.
    bool AddNode(std::unique_ptr<LevelPlay> play);
    [[nodiscard]] bool OutOfBudget();
    void Report(bool force);
    SolveResult Finish(SolveStop stop, std::string message);

    SolveRequest request_;
    const SolveControl& control_;
    Clock::time_point start_;
    double lastReportMs_ = -1.0e9;
    SolveStop budgetStop_ = SolveStop::Exhausted;

    int needStars_ = 0;
    bool moves_ = false;
    float startTop_ = 0.0f;
    float ropeTop_ = 1.0f;
    std::vector<Node> nodes_;
    std::priority_queue<Entry> open_;
    std::unordered_set<uint64_t> seen_;
    std::map<Place, int> visits_;
    // Plans that ended in a death from a place: a state arriving there later tries them last, since
    // states on one block with the same stars are much alike.
    std::map<Place, std::unordered_set<uint64_t>> died_;
    // The one play kept standing at a state (a thread's scene services belong to one engine at a time):
    // the state last reached, so a climb that goes on from there replays nothing.
    std::unique_ptr<LevelPlay> parked_;
    int parkedNode_ = -1;
    int64_t ticksDone_ = 0;
    int64_t legs_ = 1;  // the start is the first state
    float bestTop_ = 0.0f;
    int bestStars_ = 0;
    SolveResult result_;
};

std::unique_ptr<LevelPlay> Search::PlayAt(int node) {
    if (parked_ && parkedNode_ == node) {
        parkedNode_ = -1;
        return std::move(parked_);
    }
    Retire(std::move(parked_));  // gone before the next play is made
    parkedNode_ = -1;
    auto play = std::make_unique<LevelPlay>(request_.level);
    play->Play(nodes_[static_cast<size_t>(node)].input);
    return play;
}

void Search::Retire(std::unique_ptr<LevelPlay> play) {
    if (!play) return;
    ticksDone_ += play->EngineTicks();
    play.reset();
}

void Search::Park(int node, std::unique_ptr<LevelPlay> play) {
    Retire(std::move(parked_));
    parked_ = std::move(play);
    parkedNode_ = node;
}

uint64_t Search::StateKey(const LevelPlay& play) const {
    uint64_t h = 1469598103934665603ull;
    const MyPlayer* body = play.Body();
    const engine::Vector3 p = body->transform().Position();
    h = Mix(h, play.LastBounce());
    h = Mix(h, Quantise(p.x, 0.1f));
    h = Mix(h, Quantise(p.y, 0.1f));
    h = Mix(h, Quantise(body->HVel() * body->HDir().x, 0.5f));
    h = Mix(h, static_cast<int64_t>(play.Held()));
    h = Mix(h, Quantise(play.CameraY(), 0.2f));
    for (size_t i = 0; i < play.Stars().size(); ++i) h = Mix(h, play.Stars()[i] ? 0 : static_cast<int64_t>(i) + 1);
    for (const engine::GameObject* block : play.LevelBlocks()) {
        for (const BlockFall* fall : block->GetComponentsInChildren<BlockFall>()) {
            h = Mix(h, Quantise(fall->transform().Position().y, 0.25f));
        }
    }
    if (moves_) h = Mix(h, play.Tick() / 10);
    return h;
}

double Search::Score(const LevelPlay& play) const {
    const int base = play.LastBounce();
    const engine::GameObject* block = base >= 0 ? play.Bounces()[static_cast<size_t>(base)].Get() : nullptr;
    const float top = block != nullptr ? TopOf(*block) : startTop_;
    double score = top - startTop_ - kTickCost * play.Tick();
    if (needStars_ > 0) {
        score += kStarWorth * std::min(play.StarsTaken(), needStars_);
        int behind = 0;
        for (const auto& star : play.Stars()) {
            if (star && star->transform().Position().y < top - kBehindBy) ++behind;
        }
        score -= kLeftBehind * std::min(behind, std::max(0, StarsNeeded(play)));
    }
    return score;
}

bool Search::AddNode(std::unique_ptr<LevelPlay> play) {
    const uint64_t key = StateKey(*play);
    if (!seen_.insert(key).second) {
        Retire(std::move(play));
        return false;
    }
    uint64_t stars = 0;
    for (size_t i = 0; i < play->Stars().size() && i < 64; ++i) stars |= play->Stars()[i] ? 0 : (1ull << i);
    const Place place{play->LastBounce(), stars};
    if (visits_[place]++ >= kVisitsPerPlace) {
        Retire(std::move(play));
        return false;
    }
    Node node;
    node.place = place;
    node.input = play->Input();
    node.legs = PlanLegs(*play, StarsNeeded(*play));
    if (const auto it = died_.find(place); it != died_.end()) {
        std::stable_partition(node.legs.begin(), node.legs.end(),
                              [&it](const LegPlan& leg) { return it->second.count(PlanKey(leg)) == 0; });
    }
    node.score = Score(*play);
    const int base = play->LastBounce();
    if (base >= 0) {
        if (const engine::GameObject* block = play->Bounces()[static_cast<size_t>(base)].Get()) {
            bestTop_ = std::max(bestTop_, TopOf(*block));
        }
    }
    bestStars_ = std::max(bestStars_, play->StarsTaken());
    const int id = static_cast<int>(nodes_.size());
    open_.push({node.score, id});
    nodes_.push_back(std::move(node));
    Park(id, std::move(play));
    return true;
}

bool Search::OutOfBudget() {
    if (control_.cancel != nullptr && control_.cancel->load()) {
        budgetStop_ = SolveStop::Cancelled;
        return true;
    }
    if (Ticks() >= request_.budgetTicks) {
        budgetStop_ = SolveStop::TickBudget;
        return true;
    }
    if (ElapsedMs() >= request_.budgetMs) {
        budgetStop_ = SolveStop::TimeBudget;
        return true;
    }
    return false;
}

void Search::Report(bool force) {
    if (!control_.progress) return;
    const double now = ElapsedMs();
    if (!force && now - lastReportMs_ < control_.progressIntervalMs) return;
    lastReportMs_ = now;
    SolveProgress p;
    p.statesExplored = legs_;
    p.ticksSimulated = Ticks();
    p.elapsedMs = now;
    const double byTicks = request_.budgetTicks > 0 ? static_cast<double>(Ticks()) / request_.budgetTicks : 1.0;
    const double byTime = request_.budgetMs > 0.0 ? now / request_.budgetMs : 1.0;
    p.budgetUsed = std::clamp(std::max(byTicks, byTime), 0.0, 1.0);
    p.bestHeight =
        ropeTop_ > startTop_ ? std::clamp((bestTop_ - startTop_) / (ropeTop_ - startTop_), 0.0f, 1.0f) : 0.0f;
    p.bestStars = bestStars_;
    control_.progress(p);
}

SolveResult Search::Finish(SolveStop stop, std::string message) {
    Retire(std::move(parked_));
    result_.found = stop == SolveStop::Found;
    result_.stop = stop;
    result_.message = std::move(message);
    result_.statesExplored = legs_;
    result_.distinctStates = static_cast<int64_t>(nodes_.size());
    result_.ticksSimulated = Ticks();
    result_.milliseconds = ElapsedMs();
    Report(true);
    return result_;
}

SolveResult Search::Run() {
    auto first = std::make_unique<LevelPlay>(request_.level);
    if (!first->Started()) {
        const std::string why = request_.level.Describe() + ": " + first->Error();
        Retire(std::move(first));
        return Finish(SolveStop::Unplayable, why);
    }
    result_.starsInLevel = first->StarsInLevel();
    needStars_ = request_.requiredStars == kAllStars ? first->StarsInLevel() : request_.requiredStars;
    if (first->WinRopes().empty()) {
        Retire(std::move(first));
        return Finish(SolveStop::Unplayable, "the level has no win rope");
    }
    if (needStars_ > first->StarsInLevel()) {
        const int held = first->StarsInLevel();
        Retire(std::move(first));
        return Finish(SolveStop::Unplayable, "the level holds " + std::to_string(held) +
                                                 (held == 1 ? " star" : " stars") + ", fewer than the " +
                                                 std::to_string(needStars_) + " asked for");
    }
    moves_ = LevelMoves(*first);
    startTop_ = first->Body()->transform().Position().y;
    bestTop_ = startTop_;
    ropeTop_ = startTop_;
    for (const auto& rope : first->WinRopes()) {
        if (rope) ropeTop_ = std::max(ropeTop_, TopOf(*rope));
    }
    AddNode(std::move(first));

    while (!open_.empty()) {
        if (OutOfBudget()) return Finish(budgetStop_, "not found within the budget");
        Report(false);
        const Entry entry = open_.top();
        open_.pop();
        Node& node = nodes_[static_cast<size_t>(entry.node)];
        if (node.next >= node.legs.size()) continue;
        const LegPlan leg = node.legs[node.next++];
        const int legsRun = node.legsRun;
        open_.push({node.score - kTryCost * static_cast<double>(node.next), entry.node});

        std::unique_ptr<LevelPlay> play = PlayAt(entry.node);
        const LegEnd end = RunLeg(*play, leg, kMaxLegTicks);
        ++legs_;
        if (end == LegEnd::Won && play->StarsTaken() >= needStars_) {
            result_.input = play->Input();
            result_.ticks = play->Tick();
            result_.stars = play->StarsTaken();
            Retire(std::move(play));
            Retire(std::move(parked_));
            // The run is played once more on its own: what is returned is a run that wins.
            auto check = std::make_unique<LevelPlay>(request_.level);
            check->Play(result_.input);
            const bool wins = check->Outcome() == PlayOutcome::Won && check->StarsTaken() >= needStars_;
            Retire(std::move(check));
            if (!wins || !IsThumbPlayable(result_.input)) {
                result_.input.clear();
                result_.ticks = 0;
                result_.stars = 0;
                return Finish(SolveStop::Exhausted, "the run found did not win when played again");
            }
            return Finish(SolveStop::Found, "found");
        }
        if (end == LegEnd::Died) died_[nodes_[static_cast<size_t>(entry.node)].place].insert(PlanKey(leg));
        if (end != LegEnd::Bounced || legsRun + 1 >= kMaxLegs) {
            Retire(std::move(play));
            continue;
        }
        const size_t before = nodes_.size();
        if (AddNode(std::move(play))) nodes_[before].legsRun = legsRun + 1;
    }
    return Finish(SolveStop::Exhausted, "no winning run: every state the search reaches was explored");
}

}  // namespace

SolveResult SolveLevel(const SolveRequest& request, const SolveControl& control) {
    Search search(request, control);
    return search.Run();
}

}  // namespace game::solver
