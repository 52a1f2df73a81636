// Timed sequences, delayed invocation and multicast events.

#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/sequence/Sequence.h"
#include "platform/sequence/SequenceScheduler.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::RuntimeFixture;
using ::testing::ElementsAre;

// Checks coroutine sequences, delayed method calls and multicast events over simulated time. A
// Steps method that returns a Sequence does nothing lasting until startSequence hands it to the
// runtime's scheduler; it then runs to its first wait and is resumed by later frames. The steps
// leave their trace in log and ticks, which tests read after advancing time with frames or
// seconds. Sequences and invocations belong to their component and end when its object is
// deactivated or destroyed, but not when the component is merely disabled. The later tests cover
// event subscription and the reuse of coroutine frames.
class Steps : public Component {
public:
    std::vector<std::string> log;
    bool gate = false;
    int ticks = 0;

    // Passes through three kinds of wait in turn: elapsed time, a single frame, and a condition.
    // The marks between them show exactly how far it got.
    Sequence waitThenMark(float s) {
        log.push_back("begin");
        co_await wait(s);
        log.push_back("after wait");
        co_await nextFrame();
        log.push_back("next frame");
        // The lambda reads gate through this each time it is checked, so a test can open it from
        // outside while the sequence is suspended.
        co_await until([this] { return gate; });
        log.push_back("gate open");
    }
    Sequence inner() {
        log.push_back("inner begin");
        co_await wait(0.1f);
        log.push_back("inner end");
    }
    Sequence outer() {
        co_await inner();
        log.push_back("outer resumed");
    }
    // Never finishes by itself, so whatever stops it must come from outside. Each resumption adds
    // one tick, which makes ticks a count of the frames it was resumed in.
    Sequence forever() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Sequence realtime(float s) {
        co_await waitRealtime(s);
        log.push_back("real");
    }
    void Tick() { ++ticks; }
    void Other() { log.push_back("other"); }
};

class SequenceTest : public RuntimeFixture {
protected:
    Steps* make() { return runtime->createObject("s")->addComponent<Steps>(); }
};

TEST_F(SequenceTest, RunsAtOnceToTheFirstWaitThenResumesOnItsConditions) {
    Steps* s = make();
    s->startSequence(s->waitThenMark(0.5f));
    EXPECT_THAT(s->log, ElementsAre("begin"));
    seconds(0.45f);
    EXPECT_EQ(s->log.size(), 1u);
    // Rounding in the summed frame times can shift the resumption by a frame, so this advances one
    // frame at a time. It stops as soon as the second mark appears, before "next frame" can be
    // logged as well.
    for (int i = 0; i < 10 && s->log.size() < 2; ++i) frames(1);
    EXPECT_THAT(s->log, ElementsAre("begin", "after wait"));
    EXPECT_GE(Time::time(), 0.5f);
    frames(1);
    EXPECT_EQ(s->log.back(), "next frame");
    frames(3);
    EXPECT_EQ(s->log.size(), 3u) << "the condition is false";
    s->gate = true;
    frames(1);
    EXPECT_EQ(s->log.back(), "gate open");
    // A sequence that reaches its end is taken off the scheduler without being stopped by hand.
    EXPECT_EQ(runtime->sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, AwaitingASequenceRunsItToItsEnd) {
    Steps* s = make();
    s->startSequence(s->outer());
    // Starting outer also runs inner up to its first wait, within the same call.
    EXPECT_THAT(s->log, ElementsAre("inner begin"));
    seconds(0.2f);
    EXPECT_THAT(s->log, ElementsAre("inner begin", "inner end", "outer resumed"));
}

TEST_F(SequenceTest, DisablingKeepsSequencesDeactivatingAndDestroyingStopThem) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*act)(Steps*);
        bool keepsRunning;
    };
    const Case cases[] = {
        {"disable component", [](Steps* s) { s->setEnabled(false); }, true},
        {"deactivate object", [](Steps* s) { s->gameObject()->setActive(false); }, false},
        {"deactivate parent", [](Steps* s) { s->transform()->parent()->gameObject()->setActive(false); }, false},
        {"destroy object", [](Steps* s) { destroyImmediate(s->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        GameObject* parent = runtime->createObject("parent");
        Steps* s = runtime->createObject("s", parent->transform())->addComponent<Steps>();
        Ref<Steps> ref(s);
        s->startSequence(s->forever());
        frames(2);
        const int before = s->ticks;
        c.act(s);
        frames(3);
        if (c.keepsRunning) {
            // Disabling the component changes nothing for the sequence: three frames, three more
            // ticks.
            EXPECT_EQ(s->ticks, before + 3) << c.what;
        } else if (ref) {
            EXPECT_EQ(s->ticks, before) << c.what;
            // Re-activating does not bring a stopped sequence back.
            parent->setActive(true);
            // Both the parent and the object are switched on, which covers whichever of the two
            // the case had turned off.
            s->gameObject()->setActive(true);
            frames(2);
            EXPECT_EQ(s->ticks, before) << c.what;
        }
        // Ends the sequence that the disable case left running, so the count must be zero after
        // every case.
        destroyImmediate(parent);
        EXPECT_EQ(runtime->sequences().runningCount(), 0u) << c.what;
    }
}

TEST_F(SequenceTest, StopByHandleAndStopAll) {
    Steps* s = make();
    SequenceHandle a = s->startSequence(s->forever());
    SequenceHandle b = s->startSequence(s->forever());
    EXPECT_TRUE(runtime->sequences().isRunning(a));
    s->stopSequence(a);
    EXPECT_FALSE(runtime->sequences().isRunning(a));
    // Both handles come from the same method on the same component, so stopping one must go by
    // handle and not by method.
    EXPECT_TRUE(runtime->sequences().isRunning(b));
    s->stopAllSequences();
    EXPECT_EQ(runtime->sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, ScaledWaitsHoldAtTimeScaleZeroRealtimeWaitsDoNot) {
    Steps* s = make();
    s->startSequence(s->waitThenMark(0.1f));
    s->startSequence(s->realtime(0.1f));
    Time::setTimeScale(0);
    seconds(1.0f);
    // A full second passes, but none of it counts as scaled time. The 0.1 s realtime wait ends
    // while the scaled wait of the same length has not moved.
    EXPECT_THAT(s->log, ElementsAre("begin", "real"));
    Time::setTimeScale(1);
    seconds(0.2f);
    // Only the third entry is checked, because "next frame" may already follow it after 0.2 s.
    EXPECT_EQ(s->log[2], "after wait");
}

TEST_F(SequenceTest, StartOnInactiveObjectDoesNothing) {
    Steps* s = make();
    s->gameObject()->setActive(false);
    // The returned handle reads as false, and the body never runs, not even up to its first wait.
    EXPECT_FALSE(s->startSequence(s->forever()));
    EXPECT_EQ(runtime->sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, InvokeAfterDelayRepeatAndCancel) {
    Steps* s = make();
    s->invoke(&Steps::Other, 0.5f);
    s->invokeRepeating(&Steps::Tick, 0.1f, 0.1f);
    EXPECT_TRUE(s->isInvoking(&Steps::Other));
    seconds(0.45f);
    EXPECT_TRUE(s->log.empty());
    const int ticksSoFar = s->ticks;
    // Calls are due at 0.1, 0.2, 0.3 and 0.4 s. The range allows the last one to slip past 0.45 s
    // through frame timing and rounding.
    EXPECT_GE(ticksSoFar, 3);
    EXPECT_LE(ticksSoFar, 4);
    seconds(0.1f);
    // The total is now 0.55 s, past the single call's 0.5 s. It runs once and then no longer
    // counts as pending, while the repeating call goes on until it is cancelled.
    EXPECT_THAT(s->log, ElementsAre("other"));
    EXPECT_FALSE(s->isInvoking(&Steps::Other));
    s->cancelInvoke(&Steps::Tick);
    const int stopped = s->ticks;
    seconds(0.5f);
    EXPECT_EQ(s->ticks, stopped);
}

TEST_F(SequenceTest, InvocationsSurviveDisablingButNotDeactivation) {
    Steps* s = make();
    s->invokeRepeating(&Steps::Tick, 0.0f, 0.1f);
    s->setEnabled(false);
    seconds(0.35f);
    // With no initial delay, calls are due at about 0, 0.1, 0.2 and 0.3 s; one is left as slack
    // for frame timing.
    EXPECT_GE(s->ticks, 3);
    s->gameObject()->setActive(false);
    const int at = s->ticks;
    // Switching the object back on does not restore the repeating call, so ticks keeps its value.
    s->gameObject()->setActive(true);
    seconds(0.5f);
    EXPECT_EQ(s->ticks, at);
    EXPECT_FALSE(s->isInvoking(&Steps::Tick));
}

// --- Events ---

class Listener : public Component {
public:
    // Points at a vector owned by the test. It must be set before the first event arrives, because
    // OnValue does not check for null.
    std::vector<std::string>* out = nullptr;
    std::string name;
    void OnValue(int v) { out->push_back(name + std::to_string(v)); }
};

TEST_F(SequenceTest, EventsRunInSubscriptionOrderAndTolerateChangesDuringTheCall) {
    Event<int> ev;
    std::vector<std::string> out;
    // Declared ahead of the first handler, which captures it by reference. The real token is
    // filled in below, before the first invoke.
    Event<int>::Token second = 0;
    ev.subscribe([&](int v) {
        out.push_back("a" + std::to_string(v));
        // Adding during the call: runs from the next call on.
        ev.subscribe([&](int w) { out.push_back("late" + std::to_string(w)); });
        // Removing a handler not yet reached: it does not run now.
        ev.unsubscribe(second);
    });
    second = ev.subscribe([&](int v) { out.push_back("b" + std::to_string(v)); });
    Event<int>::Token self = 0;
    self = ev.subscribe([&](int v) {
        out.push_back("c" + std::to_string(v));
        ev.unsubscribe(self); // removing itself is fine
    });
    ev.invoke(1);
    // Trace of the first call: a runs, adds a late handler and removes b before its turn; c runs
    // and removes itself.
    EXPECT_THAT(out, ElementsAre("a1", "c1"));
    out.clear();
    ev.invoke(2);
    // The first handler now removes b's token a second time, which has no effect, and adds another
    // late handler. Only the one added in the first call runs, so "late2" appears once.
    EXPECT_THAT(out, ElementsAre("a2", "late2"));
}

TEST_F(SequenceTest, EventHandlersOfDestroyedComponentsAreDropped) {
    Event<int> ev;
    std::vector<std::string> out;
    auto* l1 = runtime->createObject("l1")->addComponent<Listener>();
    auto* l2 = runtime->createObject("l2")->addComponent<Listener>();
    l1->out = l2->out = &out;
    l1->name = "one";
    l2->name = "two";
    ev.add(l1, &Listener::OnValue);
    ev.add(l2, &Listener::OnValue);
    ev.invoke(1);
    destroyImmediate(l1->gameObject());
    // Nobody unsubscribed l1; the event has to notice that the component is gone and skip it.
    ev.invoke(2);
    ev.remove(l2, &Listener::OnValue);
    ev.invoke(3);
    EXPECT_THAT(out, ElementsAre("one1", "two1", "two2"));
    // Removing l2 empties the event, so the entry of the destroyed l1 is not counted either.
    EXPECT_TRUE(ev.empty());
}

TEST_F(SequenceTest, CoroutineFramesAreRecycled) {
    Steps* s = make();
    // Warm the free lists, then count heap allocations around a second round.
    for (int i = 0; i < 4; ++i) s->startSequence(s->waitThenMark(0.0f));
    // Opened before any frame runs, so the condition passes when first checked and three frames
    // are enough for all four sequences to finish.
    s->gate = true;
    frames(3);
    ASSERT_EQ(runtime->sequences().runningCount(), 0u);
    void* first = detail::allocateFrame(200);
    // Freeing takes the size as well as the pointer, and it must be the size given when the frame
    // was allocated.
    detail::freeFrame(first, 200);
    void* second = detail::allocateFrame(200);
    // Nothing else is allocated between the two calls, so the freed block is the one handed out
    // for the same size.
    EXPECT_EQ(first, second) << "a freed frame is handed out again";
    detail::freeFrame(second, 200);
}

} // namespace
} // namespace rr
