// Tweens: eases, loops, ids, pause and kill, sequences, time scale and destroyed targets, and
// sequences built and run in play without new memory.

#include "app/AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::RuntimeFixture;

// Supplies one object to own the tweens and one float for them to drive. gtest builds a new
// fixture for each test, so value starts at 0 each time.
class TweenTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        owner = runtime->createObject("owner");
    }
    // Reads and writes the fixture's value through callbacks. The ease is linear, so progress can
    // be worked out by hand: a tween from 0 to 10 over 1 s moves 0.1 per 10 ms frame.
    TweenHandle valueTween(float end, float duration) {
        return tween::to<float>(owner, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .setEase(Ease::Linear);
    }
    // Steps exactly `s` seconds in 10 ms frames, so tween progress is easy to reason about.
    void run(float s) { seconds(s, 0.01f); }

    GameObject* owner = nullptr;
    float value = 0;
};

TEST_F(TweenTest, LinearReachesTheEndAndCallsCompletionOnce) {
    int completed = 0;
    valueTween(10, 1.0f).onComplete([&] { ++completed; });
    run(0.5f);
    // The tolerance is just over one frame's movement of 0.1, so being a frame early or late still
    // passes.
    EXPECT_NEAR(value, 5.0f, 0.11f);
    // 1.1 s in total, past the end: the value must rest exactly on 10 and the finished tween must
    // leave the active list.
    run(0.6f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runtime->tweens().activeCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenBeginsAfterItsDelay) {
    valueTween(10, 1.0f).setDelay(0.5f);
    value = 4; // changed before the delay ends: the tween starts from here
    run(0.5f);
    // The delay has only just run out. One frame of movement would be 6 * 0.01 = 0.06, inside the
    // tolerance.
    EXPECT_NEAR(value, 4.0f, 0.1f);
    run(0.5f);
    // Halfway from 4 to 10 is 7. A start value taken at creation would have given 5.
    EXPECT_NEAR(value, 7.0f, 0.1f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    // One run: `at` is the time in seconds at which the value is read, with passes of 1 s each,
    // and -1 loops means no end.
    struct Case {
        int loops;
        LoopType type;
        float at;
        float expected;
    };
    const Case cases[] = {
        {2, LoopType::Restart, 1.5f, 5.0f}, // second pass, halfway
        {2, LoopType::Restart, 2.5f, 10.0f},
        {2, LoopType::Yoyo, 1.5f, 5.0f},    // coming back, halfway
        {2, LoopType::Yoyo, 2.5f, 0.0f},    // two loops of yoyo end where they started
        {3, LoopType::Yoyo, 3.5f, 10.0f},
        {-1, LoopType::Yoyo, 6.25f, 2.5f},  // endless: loop 6 going forward
        {2, LoopType::Incremental, 2.5f, 20.0f},
    };
    // Restarts from 0 for each case. The tween is killed at the end of the pass because an endless
    // one would go on driving value in the next case, and its callback refers to the local
    // `steps`.
    for (const Case& c : cases) {
        value = 0;
        int steps = 0;
        valueTween(10, 1.0f).setLoops(c.loops, c.type).onStepComplete([&] { ++steps; }).setId(99);
        run(c.at);
        // For the endless case, 6.25 s is six full passes and a quarter. An even number of passes
        // puts yoyo back at 0 going forward, so the value is 2.5. Incremental adds each pass to
        // the last, giving 20 after two.
        EXPECT_NEAR(value, c.expected, 0.11f) << "loops " << c.loops << " at " << c.at;
        EXPECT_GE(steps, 1);
        tween::kill(99);
    }
}

TEST_F(TweenTest, IdsPausePlayAndKillWithOrWithoutCompleting) {
    int completed = 0;
    valueTween(10, 1.0f).setId(5).onComplete([&] { ++completed; });
    run(0.3f);
    // The result is the number of tweens with that id that were affected.
    EXPECT_EQ(tween::pause(5), 1);
    const float held = value;
    run(0.5f);
    EXPECT_FLOAT_EQ(value, held);
    tween::play(5);
    run(0.2f);
    EXPECT_GT(value, held);
    EXPECT_TRUE(tween::isTweening(5));

    // Killing with complete set jumps to the end value and runs onComplete, about half a second
    // before the tween would have got there.
    EXPECT_EQ(tween::kill(5, /*complete=*/true), 1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween::isTweening(5));

    value = 0;
    valueTween(10, 1.0f).setId(6).onComplete([&] { ++completed; });
    run(0.2f);
    tween::kill(6);
    // A plain kill leaves the value where it had got to, which is what the next second of frames
    // confirms.
    const float stopped = value;
    run(1.0f);
    EXPECT_FLOAT_EQ(value, stopped);
    // Still 1 from the first tween, as both tweens share the counter.
    EXPECT_EQ(completed, 1) << "a plain kill runs no callback";
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
    float menu = 0;
    valueTween(10, 1.0f);
    // Runs on real time, so its 0.5 s pass while the scaled clock stands still.
    tween::to<float>(owner, [&] { return menu; }, [&](float v) { menu = v; }, 1.0f, 0.5f).setUnscaled();
    // Set before the first frame, so the scaled tween has made no progress and value can be
    // compared with exactly 0.
    Time::setTimeScale(0);
    run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(menu, 1.0f);
    Time::setTimeScale(1);
    // The held second did not count towards the scaled tween: it still needs its whole duration
    // from here.
    run(1.1f);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, SequenceAppendJoinCallbackTiming) {
    float a = 0, b = 0;
    std::vector<std::pair<std::string, float>> events;
    auto ta = tween::to<float>(owner, [&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).setEase(Ease::Linear);
    auto tb = tween::to<float>(owner, [&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.5f).setEase(Ease::Linear);
    // Drives the same variable as the first tween, so its result shows when its start value was
    // read.
    auto tc = tween::to<float>(owner, [&] { return a; }, [&](float v) { a = v; }, 3.0f, 1.0f).setEase(Ease::Linear);
    bool done = false;
    // The timeline: the first tween fills 0 to 1 s, the joined one 0 to 0.5 s, the callback falls
    // at 1 s, and the last tween fills 1 to 2 s.
    tween::sequence(owner)
        .append(ta)
        .join(tb)
        .appendCallback([&] { events.emplace_back("mid", Time::time()); })
        .append(tc)
        .onComplete([&] { done = true; });
    run(0.5f);
    EXPECT_NEAR(a, 0.5f, 0.02f);
    EXPECT_NEAR(b, 1.0f, 0.02f) << "joined tween runs alongside the first";
    // Now at 1.05 s, just past the callback, which must have run once and noted a time near 1.
    run(0.55f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].second, 1.0f, 0.02f);
    // The third tween starts from where the first ended (1), not from 0.
    run(0.45f);
    // At 1.5 s the last tween is halfway from 1 to 3, which is 2. Starting from 0 it would be at
    // 1.5.
    EXPECT_NEAR(a, 2.0f, 0.05f);
    run(0.6f);
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsQuietly) {
    GameObject* target = runtime->createObject("target");
    int completed = 0;
    tween::scale(target->transform(), 2.0f, 1.0f).onComplete([&] { ++completed; });
    run(0.3f);
    // Destroyed with 0.7 s of the tween left. It must drop out of the active list without touching
    // the target or reporting completion.
    destroy(target);
    run(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(runtime->tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TransformHelpersAndShortestRotation) {
    GameObject* go = runtime->createObject("mover");
    go->transform()->setRotation(math::euler(0, 350, 0));
    tween::move(go->transform(), Vec3(0, 0, 10), 1.0f).setEase(Ease::Linear);
    // Both tweens run on one transform at once, and each must leave the other's channel alone.
    tween::rotate(go->transform(), math::euler(0, 10, 0), 1.0f).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(go->transform()->position().z, 5.0f, 0.15f);
    // Halfway from 350 to 10 the short way is 0, not 180.
    EXPECT_LT(math::angle(go->transform()->rotation(), math::identity()), 1.0f);
}

TEST_F(TweenTest, LocalAndWorldTransformTweensDriveTheirOwnChannel) {
    // Each helper under a moved, turned and scaled parent, started after a delay during which
    // the child is moved: the tween starts from where the child is when it starts, drives only
    // its own channel, and in its own space.
    struct Case {
        // The name shown by SCOPED_TRACE, which tells the cases apart when a check inside the loop
        // fails.
        const char* what;
        // Plain function pointers are enough, since the lambdas capture nothing.
        TweenHandle (*start)(Transform* t);
        Vec3 (*read)(const Transform& t); // position, local position or scale
        Vec3 end;
    };
    const Case cases[] = {
        {"move", [](Transform* t) { return tween::move(t, Vec3(4, 0, 0), 1.0f); },
         [](const Transform& t) { return t.position(); }, Vec3(4, 0, 0)},
        {"localMove", [](Transform* t) { return tween::localMove(t, Vec3(4, 0, 0), 1.0f); },
         [](const Transform& t) { return t.localPosition(); }, Vec3(4, 0, 0)},
        // Only z moves: x and y keep where the child was put before the tween started.
        {"localMoveAxis", [](Transform* t) { return tween::localMoveAxis(t, 2, 4.0f, 1.0f); },
         [](const Transform& t) { return t.localPosition(); }, Vec3(0, 1, 4)},
        {"scale", [](Transform* t) { return tween::scale(t, Vec3(3, 1, 1), 1.0f); },
         [](const Transform& t) { return t.localScale(); }, Vec3(3, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = runtime->createObject("parent");
        parent->transform()->setPosition(Vec3(0, 10, 0));
        parent->transform()->setRotation(math::euler(0, 90, 0));
        parent->transform()->setLocalScale(Vec3(2));
        GameObject* child = runtime->createObject("child");
        // Keeps the child's local pose, so it takes on the parent's turn and scale and its world
        // pose differs from its local one.
        child->transform()->setParent(parent->transform(), false);
        c.start(child->transform()).setEase(Ease::Linear).setDelay(0.2f);
        // Still inside the 0.2 s delay, so the move below comes before any start value is read.
        run(0.1f);
        child->transform()->setLocalPosition(Vec3(0, 1, 0)); // moved before the tween starts
        // For "move" this is the world position: local (0, 1, 0) doubled by the parent's scale and
        // added to its (0, 10, 0) is (0, 12, 0).
        const Vec3 from = c.read(*child->transform());
        const Quat turn = child->transform()->localRotation();
        run(0.6f); // 0.5 s into the tween
        const Vec3 half = c.read(*child->transform());
        // Linear at half time is the mean of start and end. For "localMove", (0, 1, 0) and (4, 0,
        // 0) give (2, 0.5, 0).
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(half[k], (from[k] + c.end[k]) * 0.5f, 0.06f) << k;
        // 1.3 s in total, past the delay and duration of 1.2 s.
        run(0.6f);
        const Vec3 end = c.read(*child->transform());
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(end[k], c.end[k], 1e-4f) << k;
        EXPECT_LT(math::angle(child->transform()->localRotation(), turn), 1e-3f) << "rotation untouched";
        destroy(parent);
        // Two frames between destroying this parent and building the next.
        run(0.02f);
    }
}

TEST_F(TweenTest, LocalRotateTurnsInTheParentsSpace) {
    GameObject* parent = runtime->createObject("parent");
    parent->transform()->setRotation(math::euler(0, 90, 0));
    GameObject* child = runtime->createObject("child");
    child->transform()->setParent(parent->transform(), false);
    child->transform()->setLocalPosition(Vec3(1, 2, 3));
    tween::localRotate(child->transform(), math::euler(40, 0, 0), 1.0f).setEase(Ease::Linear);
    run(0.5f);
    // Half of the 40 degree pitch, measured in local space; the parent's yaw must not enter into
    // it.
    EXPECT_LT(math::angle(child->transform()->localRotation(), math::euler(20, 0, 0)), 1.0f);
    run(0.6f);
    EXPECT_LT(math::angle(child->transform()->localRotation(), math::euler(40, 0, 0)), 0.01f);
    // The world rotation is the parent's followed by the local one in this multiplication order,
    // so the tween has turned the child within the parent's frame.
    EXPECT_LT(math::angle(child->transform()->rotation(), parent->transform()->rotation() * math::euler(40, 0, 0)), 0.01f);
    // A rotation tween must leave the local position as it was.
    EXPECT_NEAR(math::distance(child->transform()->localPosition(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, EasesStartAndEndOnTheirEndpoints) {
    const Ease eases[] = {Ease::Linear, Ease::InOutExpo, Ease::InOutBounce, Ease::InOutElastic,
                          Ease::InElastic, Ease::InBounce, Ease::OutBack, Ease::Unset};
    for (Ease e : eases) {
        // Every curve listed must give 0 at the start and 1 at the end, whatever it does between,
        // or a tween would jump as it begins or finishes.
        EXPECT_FLOAT_EQ(evaluateEase(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(evaluateEase(e, 1), 1) << static_cast<int>(e);
    }
    // The in-out curves mirror themselves about the middle, so half time is half way.
    EXPECT_NEAR(evaluateEase(Ease::InOutExpo, 0.5f), 0.5f, 1e-4f);
    EXPECT_LT(evaluateEase(Ease::InElastic, 0.9f), 0.0f) << "elastic overshoots below the start";
    EXPECT_NEAR(evaluateEase(Ease::InOutBounce, 0.5f), 0.5f, 1e-4f);
}

TEST_F(TweenTest, IntTweenRoundsToWholeSteps) {
    int coins = 0;
    tween::to<int>(owner, [&] { return coins; }, [&](int v) { coins = v; }, 100, 1.0f).setEase(Ease::Linear);
    // Half way falls between whole numbers, near 50.5, so the check allows one step to either
    // side; the end value must be exact.
    run(0.505f);
    EXPECT_NEAR(coins, 50, 1);
    run(0.6f);
    EXPECT_EQ(coins, 100);
}

// Coin flights as the finish screen starts them: one sequence per coin (grow, fly to the
// counter, a callback on arrival, shrink, jump home), all at once, some cut short.
class TweenSequenceMemoryTest : public TweenTest {
protected:
    static constexpr int kCoins = 40;
    void SetUp() override {
        TweenTest::SetUp();
        for (int i = 0; i < kCoins; ++i) {
            coins[i] = runtime->createObject("coin")->transform();
            coins[i]->setPosition(Vec3(static_cast<float>(i), 0, 0));
            coins[i]->setLocalScale(Vec3(0));
        }
    }
    TweenSequence fly(int i) {
        Transform* c = coins[i];
        TweenSequence seq = tween::sequence(c->gameObject());
        seq.append(tween::scale(c, 1.0f, 0.2f));
        seq.append(tween::move(c, kCounter, 0.5f).setEase(Ease::Linear));
        seq.appendCallback([this, i] {
            ++arrived;
            if (math::distance(coins[i]->position(), kCounter) > 1e-3f) ++arrivedElsewhere;
        });
        seq.append(tween::scale(c, 0.0f, 0.1f));
        seq.append(tween::move(c, Vec3(static_cast<float>(i), 0, 0), 0.01f));
        return seq;
    }
    // Starts `n` flights in one frame, cuts every `cut`-th short before it arrives (at 0.7 s),
    // and runs them out.
    void flyAll(int n, int cut) {
        handles.clear();
        for (int i = 0; i < n; ++i) handles.push_back(fly(i));
        seconds(0.4f);
        for (int i = 0; i < n; ++i)
            if (cut > 0 && i % cut == 0) handles[static_cast<std::size_t>(i)].kill();
        seconds(1.0f);
    }
    static constexpr Vec3 kCounter{0, 10, 0};
    Transform* coins[kCoins] = {};
    std::vector<TweenHandle> handles;
    int arrived = 0;
    int arrivedElsewhere = 0;
};

TEST_F(TweenSequenceMemoryTest, FlightsBuiltAndRunInPlayTakeNoNewMemory) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    handles.reserve(kCoins);
    // Ten flights at once, the finish screen's: the engine made their room when it was made.
    std::uint64_t before = heapAllocationCount();
    flyAll(10, 0);
    EXPECT_EQ(heapAllocationCount() - before, 0u) << "a finish screen's coin flights";
    EXPECT_EQ(arrived, 10);
    EXPECT_EQ(arrivedElsewhere, 0) << "each arrival callback runs once its coin has reached the counter";
    EXPECT_FLOAT_EQ(coins[3]->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(coins[3]->position().x, 3.0f) << "the coin went home";
    EXPECT_EQ(runtime->tweens().activeCount(), 0u);

    // More at once than the engine keeps room for: the first such burst may grow the spares,
    // the next one (some cut short, which gives their lists back early) takes nothing new.
    flyAll(kCoins, 0);
    arrived = 0;
    before = heapAllocationCount();
    flyAll(kCoins, 3);
    EXPECT_EQ(heapAllocationCount() - before, 0u) << "a second burst of " << kCoins << " flights";
    EXPECT_EQ(arrived, kCoins - (kCoins + 2) / 3) << "the flights cut short before arriving do not arrive";
    EXPECT_EQ(arrivedElsewhere, 0);
    EXPECT_EQ(runtime->tweens().activeCount(), 0u);
}

} // namespace
} // namespace rr
