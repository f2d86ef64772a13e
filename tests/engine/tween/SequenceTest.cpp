/*
 * Tests tween sequences by stepping an engine frame by frame and comparing a log of callbacks with
 * the expected frames. Sixty frames make one second, so a time on the timeline multiplied by 60
 * gives the frame in the log. A test builds its sequence through Tweens, advances the fixture's
 * engine, then reads transforms, handles and the log. Members run on the sequence's clock rather
 * than their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::SequenceHandle;
using engine::TweenHandle;
using engine::Tweens;

class SequenceTest : public ::testing::Test {
protected:
    // Declared before obj, which is bound to an object this engine creates.
    Engine engine;
    GameObject& obj = engine.CreateObject("obj");
    std::vector<std::string> log;

    /// Logs the frame in which something happened.
    std::function<void()> Note(std::string what) {
        // The text is copied, but the frame is read when the callback runs. The lambda holds this,
        // so it must not outlive the fixture.
        return [this, what] { log.push_back(what + "@" + std::to_string(engine.FrameCount())); };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackPlayInOrder) {
    GameObject& other = engine.CreateObject("other");
    // On the timeline x runs from 0 to 0.5 s, and y waits 0.25 s beside it and also ends at 0.5 s.
    // The interval lasts to 0.75 s (frame 45), the move back to 1.25 s (frame 75) and the scale
    // joined to it to 1.75 s (frame 105), where the sequence completes.
    const SequenceHandle seq =
        Tweens::CreateSequence()
            .Append(Tweens::MoveX(obj, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("x")))
            .Join(Tweens::MoveY(obj, 2.0f, 0.25f).SetDelay(0.25f).OnComplete(Note("y")))
            .AppendInterval(0.25f)
            .AppendCallback(Note("cb"))
            .Append(Tweens::MoveX(obj, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("back")))
            .Join(Tweens::ScaleUniform(other, 2.0f, 1.0f).OnComplete(Note("scale")))
            .OnComplete(Note("done"));
    // Members are driven by the sequence: at frame 10 the joined tween still waits out its delay.
    engine.Step(10);
    EXPECT_EQ(obj.transform().Position().y, 0.0f);
    EXPECT_GT(obj.transform().Position().x, 0.0f);
    engine.Step(50);
    // The second move started from where the first left the object, at 0.75 s.
    EXPECT_NEAR(obj.transform().Position().x, 1.0f - 15.0f / 30.0f, 1e-3f);
    engine.Step(60);
    EXPECT_EQ(obj.transform().Position().x, 0.0f);
    EXPECT_EQ(obj.transform().Position().y, 2.0f);
    EXPECT_EQ(other.transform().LocalScale().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"x@30", "y@30", "cb@45", "back@75", "scale@105", "done@105"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, MemberWithDeadTargetIsSkippedAndTheRestPlays) {
    GameObject& doomed = engine.CreateObject("doomed");
    Tweens::CreateSequence()
        .Append(Tweens::MoveX(obj, 1.0f, 1.0f).OnComplete(Note("first")))
        .Append(Tweens::MoveX(doomed, 1.0f, 1.0f).OnComplete(Note("doomed")))
        .AppendCallback(Note("after"))
        .OnComplete(Note("done"));
    // Still inside the first member, so the second one's target dies before its tween has begun.
    engine.Step(30);
    engine.Destroy(doomed);
    engine.Step(100);
    // The skipped member keeps its place on the timeline, so the callback still comes at 2 s.
    EXPECT_EQ(log, (std::vector<std::string>{"first@60", "after@120", "done@120"}));
}

TEST_F(SequenceTest, KillStopsEveryMemberWithoutCallbacks) {
    const TweenHandle member = Tweens::MoveX(obj, 4.0f, 1.0f).OnComplete(Note("member"));
    const SequenceHandle seq =
        Tweens::CreateSequence().Append(member).AppendCallback(Note("cb")).OnComplete(Note("done"));
    engine.Step(20);
    seq.Kill();
    // Taken after Kill, so the later comparison shows that nothing moves the object from here on.
    const float x = obj.transform().Position().x;
    engine.Step(100);
    EXPECT_FALSE(member.IsActive());
    EXPECT_EQ(obj.transform().Position().x, x);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, MemberCallbackCanKillItsSequence) {
    GameObject& other = engine.CreateObject("other");
    SequenceHandle seq;
    // The lambda captures seq by reference, so by the time it runs it sees the handle assigned
    // here.
    seq = Tweens::CreateSequence()
              .Append(Tweens::MoveX(obj, 1.0f, 0.5f).OnComplete([&] { seq.Kill(); }))
              .Join(Tweens::DelayedCall(0.5f, Note("joined")))
              .Append(Tweens::MoveX(other, 1.0f, 0.5f))
              .OnComplete(Note("done"));
    engine.Step(60);
    // The final value is written before the completion callback runs, so the kill does not cost
    // the move its last step.
    EXPECT_EQ(obj.transform().Position().x, 1.0f);
    EXPECT_EQ(other.transform().Position().x, 0.0f);
    EXPECT_TRUE(log.empty());  // the joined call after the killer in the same frame is gone too
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RealtimeSequenceIgnoresPauseAndMembersFollowItsClock) {
    engine.SetTimeScale(0.0f);
    Tweens::CreateSequence()
        .AppendInterval(0.5f)
        .Append(Tweens::MoveY(obj, 3.0f, 0.5f))  // a game-time tween on its own, but the sequence drives it
        .SetRealtime()
        .OnComplete(Note("done"));
    engine.Step(60);
    EXPECT_EQ(obj.transform().Position().y, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done@60"}));
}

TEST_F(SequenceTest, SequenceDelayAndCallbackThatAppends) {
    SequenceHandle seq;
    // Nothing follows this callback at first, yet the sequence does not complete in frame 30: the
    // appended callback runs in the next update, and completion follows it in frame 31.
    seq = Tweens::CreateSequence().SetDelay(0.5f).AppendCallback([this, &seq] {
        Note("first")();
        seq.AppendCallback(Note("late"));  // added while playing: goes at the current end
    });
    seq.OnComplete(Note("done"));
    engine.Step(40);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30", "late@31", "done@31"}));
}

}  // namespace
