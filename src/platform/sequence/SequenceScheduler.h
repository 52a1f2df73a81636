#pragma once
// Owns the running timed sequences and the pending invocations, and resumes them once a frame.

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Takes ownership and runs the sequence up to its first wait.
    SequenceHandle start(Component& owner, Sequence&& sequence);
    void stop(SequenceHandle handle);
    void stopAll(Component& owner);
    bool isRunning(SequenceHandle handle) const;
    // Resumes every sequence whose wait is over; then runs the invocations that are due.
    void tick(double scaledTime);
    std::size_t runningCount() const;

    void scheduleInvoke(Component& owner, const Component::InvokeKey& key, Component::InvokeThunk thunk,
                        double dueTime, float rate);
    void cancelInvoke(Component& owner, const Component::InvokeKey* key); // nullptr: all of owner's
    bool isInvoking(const Component& owner, const Component::InvokeKey& key) const;
    void clear();

    // A component that runs a timed sequence on each activation (a pooled effect's timed end)
    // counts itself as it wakes and as it goes: the list of running sequences keeps room for
    // all of those besides the ones running, so that a burst of them grows nothing in play.
    void expectSequence();
    void forgetSequence();

private:
    struct Entry {
        Sequence::Handle top;
        Component* owner = nullptr;
        Ref<Component> ownerRef; // the owner may be gone by the time a stopped entry is freed
        std::uint32_t id = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Invocation {
        Component* owner = nullptr;
        Component::InvokeKey key;
        Component::InvokeThunk thunk = nullptr;
        double due = 0;
        float rate = -1;
        bool cancelled = false;
    };
    void destroyEntry(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    std::vector<Invocation> invocations_;
    std::size_t expected_ = 0; // see expectSequence
    std::uint32_t nextId_ = 1;
    int depth_ = 0;  // nested tick guard
    bool dirty_ = false;
};

} // namespace rr
