/*
 * Owns the game's objects and drives their lives: creating, waking, starting, updating and
 * destroying them, and swapping scenes. Each tick moves the clock, runs start() for waiting
 * components, then fixed steps, update, sequences, tweens and late update, and ends with due
 * destroys and a requested scene change. Hooks may create, switch or destroy things at nearly
 * every step, so loops go by index or through Refs, and entries of the object and hook lists are
 * set to null during a frame and squeezed out at its end. A staged tree stays silent until
 * commitStaged wakes it. One Runtime is current at a time, reached through get().
 */
#include "platform/core/Runtime.h"

#include "platform/core/Log.h"
#include "platform/core/StateReset.h"
#include "platform/sequence/SequenceScheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rr {

namespace {
Runtime* g_runtime = nullptr;
// Components of an object that can wait for start() at once (most objects have one to three).
constexpr std::size_t kStartsPerObject = 4;

// Gives `v` storage for `room` elements (never less than it holds) when it has more.
template <class T>
void shrinkRoom(std::vector<T>& v, std::size_t room) {
    // For 10 elements in storage for 100, a room of 30 moves them to storage for 30, while a room
    // of 5 is raised to 10. A plain shrink_to_fit could leave no spare room at all.
    room = std::max(room, v.size());
    if (v.capacity() <= room) return;
    std::vector<T> kept;
    kept.reserve(room);
    kept.assign(v.begin(), v.end());
    v.swap(kept);
}
} // namespace

// Dereferences the pointer without a check, so a Runtime must exist. Code that may run before or
// after one asks exists() first.
Runtime& Runtime::get() { return *g_runtime; }
bool Runtime::exists() { return g_runtime != nullptr; }

Runtime::Runtime() {
    if (g_runtime) log::error("a second runtime was created; the first one is replaced");
    // Set before the rest of the constructor, so that whatever runs from here on and calls get()
    // reaches this runtime.
    g_runtime = this;
    detail::g_time = detail::TimeState{};
    // Nothing of an earlier runtime's run carries over: caches, errors, shared factors.
    state_reset::run(ResetWhen::NewRuntime);
    activeScene_ = std::make_unique<Scene>("Untitled", -1);
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    sequences_ = std::make_unique<SequenceScheduler>();
    tweens_ = std::make_unique<TweenEngine>();
    GameObject::prepareActivationScratch();
}

Runtime::~Runtime() {
    if (!quitting_) {
        // Tear down without the application-quit hooks (tests, errors).
        quitting_ = true;
        // The scenes go while the systems, sequences and tweens still exist, because unloading
        // calls into the systems and stops sequences. onDisable and onDestroy still run here; only
        // onApplicationQuit is left out.
        unloadScene(*activeScene_);
        unloadScene(*persistentScene_);
    }
    tweens_->killAll(false);
    sequences_->clear();
    systems_.clear();
    systemsByType_.clear();
    // Catches what the unloads left, such as objects created by destroy hooks after the list of
    // roots was copied. Slots already set to null are harmless to delete.
    for (GameObject* go : objects_) delete go;
    objects_.clear();
    // A newer runtime may have taken over the pointer, and destroying the older one must not clear
    // it.
    if (g_runtime == this) g_runtime = nullptr;
}

// Holds one system per type. Adding a second of the same type deletes the first, so pointers to
// the old one must not be kept.
void Runtime::addSystem(std::type_index type, std::unique_ptr<RuntimeSystem> s) {
    RuntimeSystem* raw = s.get();
    auto existing = systemsByType_.find(type);
    if (existing != systemsByType_.end()) {
        systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                      [&](const auto& p) { return p.get() == existing->second; }),
                       systems_.end());
    }
    systemsByType_[type] = raw;
    systems_.push_back(std::move(s));
    // Systems run by ascending order(). The stable sort keeps those with equal order in the
    // sequence they were added: with orders 0 and 10 present, another 10 goes last.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Runtime::newObject(const std::string& name, Transform* parent, bool staged, Scene* scene) {
    auto* go = new GameObject(name);
    go->staged_ = staged;
    objects_.push_back(go);
    TreeWalk& destroyWalk = walkAt(destroyWalks_, 0);
    // True only after objects_ has outgrown the last reservation, so most creations skip this.
    // Room for 100 objects gives 400 places in the start queue and 100 in the others.
    if (destroyWalk.tree.capacity() < objects_.capacity()) {
        // Room, as objects are made, for what waking or destroying them all at once lists: a
        // destroy walk over every object, their components waiting for start() (a few each)
        // and a destroy request for each.
        const std::size_t n = objects_.capacity();
        destroyWalk.tree.reserve(n);
        destroyWalk.stack.reserve(n);
        pendingStart_.reserve(std::max(pendingStart_.capacity(), kStartsPerObject * n));
        pendingDestroy_.reserve(std::max(pendingDestroy_.capacity(), n));
    }
    if (parent) {
        // A child takes its scene and active state from the parent, whatever scene was passed in.
        // Only objects without a parent are listed in a scene's roots_.
        go->scene_ = parent->gameObject()->scene_;
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        Scene* target = scene ? scene : activeScene_.get();
        go->scene_ = target;
        target->roots_.push_back(go);
    }
    return go;
}

GameObject* Runtime::createObject(const std::string& name, Transform* parent) {
    // A new object has no components yet beyond its transform, so there is nothing to wake.
    return newObject(name, parent, false, nullptr);
}

GameObject* Runtime::createStagedObject(const std::string& name, Transform* parent, Scene* scene) {
    // The staged mark keeps the object out of find() until commitStaged clears it.
    return newObject(name, parent, true, scene);
}

// Gives each nesting level its own buffers: an outermost walk uses entry 0, and one started from a
// hook inside it uses entry 1. The entries are held by pointer, so a reference to an outer walk
// stays valid when the vector grows.
Runtime::TreeWalk& Runtime::walkAt(std::vector<std::unique_ptr<TreeWalk>>& walks, std::size_t depth) {
    while (walks.size() <= depth) walks.push_back(std::make_unique<TreeWalk>());
    return *walks[depth];
}

void Runtime::commitStaged(GameObject* root) {
    TreeWalk& walk = walkAt(commitWalks_, commitDepth_);
    ++commitDepth_;
    // Gather the tree first: hooks may create, move or destroy objects.
    std::vector<GameObject*>& tree = walk.tree;
    std::vector<GameObject*>& stack = walk.stack;
    tree.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        tree.push_back(go);
        const auto& kids = go->transform_->children();
        // Children are pushed in reverse so that they pop in their own order. A root R with
        // children A and B, where A has child C, is listed as R, A, C, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject* go : tree) go->staged_ = false;
    // Active flags were set while staging; recompute them from the top so they are consistent.
    for (GameObject* go : tree) {
        // Relies on parents standing before their children in `tree`: the parent's flag read here
        // is already the recomputed one.
        const Transform* p = go->transform_->parent();
        const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
        go->activeInHierarchy_ = parentActive && go->activeSelf_;
    }
    std::vector<Ref<GameObject>>& refs = walk.refs;
    // The waking loop goes through Refs because an awake or onEnable may destroy objects further
    // down the list; those then read as missing and are skipped.
    refs.assign(tree.begin(), tree.end());
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (go && !go->destroying_ && go->activeInHierarchy_) objectBecameActive(*go);
    }
    // Told once the outermost commit is done, with what is left of its tree.
    if (commitDepth_ == 1) {
        // `tree` may hold pointers to objects destroyed by the hooks, so it is rebuilt from the
        // Refs that still resolve before systems see it.
        tree.clear();
        for (auto& r : refs)
            if (GameObject* go = r.get()) tree.push_back(go);
        for (GameObject* go : tree)
            for (const auto& c : go->components_) countHooks(*c);
        keepHookRoom();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->objectsCommitted(tree);
        // Sequences made ahead as the tree woke (a timed end kept for the next activation)
        // took frames from the spares a sequence started in play may need.
        detail::keepSpareFrames();
    }
    // Emptied but not freed, so the next commit at this depth reuses the storage. The depth drops
    // last, since until then a nested commit must not be given these buffers.
    refs.clear();
    tree.clear();
    --commitDepth_;
}

// Runs neither onDisable nor onDestroy.
void Runtime::discardStaged(GameObject* root) { destroyObjectTree(root, false); }

void Runtime::moveToPersistent(GameObject* root) {
    // Only a root can move. A call on a child does nothing, and so does one on an object that is
    // already persistent.
    if (root->transform_->parent()) return;
    if (root->scene_ == persistentScene_.get()) return;
    if (root->scene_) {
        auto& roots = root->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    // replaceActiveScene unloads only the active scene, so a tree listed here outlives scene
    // changes until quit or the end of the runtime.
    persistentScene_->roots_.push_back(root);
    root->setSceneRecursive(persistentScene_.get());
}

GameObject* Runtime::find(std::string_view name) const {
    // A linear search that returns the first match in creation order. The null test is needed
    // because objects destroyed this frame leave empty slots until its end.
    for (GameObject* go : objects_)
        if (go && go->alive() && !go->staged_ && go->activeInHierarchy() && go->name == name) return go;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Activation

void Runtime::objectBecameActive(GameObject& go) {
    // Components may be added by hooks of earlier components; iterate by index.
    for (std::size_t i = 1; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            // Set before the call, so that an awake() which switches its own object off and on
            // again does not get a second awake().
            c->awoken_ = true;
            c->awake();
            // The hook may have switched the object off or begun its destruction. Components not
            // yet reached wake at the next activation, where awoken_ skips those already done.
            if (!go.activeInHierarchy_ || go.destroying_) return;
        }
        if (c->enabled_ && !c->destroying_) activateComponent(*c);
        if (!go.activeInHierarchy_ || go.destroying_) return;
    }
}

void Runtime::objectBecameInactive(GameObject& go) {
    for (std::size_t i = 1; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        // Sequences and invokes stop even on a component that is switched off, whereas
        // deactivateComponent does nothing for one that was never registered.
        if (c->sequenceCount_) sequences_->stopAll(*c);
        if (c->invokeCount_) sequences_->cancelInvoke(*c, nullptr);
        deactivateComponent(*c);
        // Components not reached yet are still registered, so going on would switch them off on an
        // object that is active again.
        if (go.activeInHierarchy_) return; // a hook re-activated it
    }
}

void Runtime::activateComponent(Component& c) {
    if (c.hooksRegistered_) return;
    // The flag goes up before onEnable, so a nested activation returns at once and a component
    // that switches itself off in onEnable is properly unregistered.
    c.hooksRegistered_ = true;
    registerHooks(c);
    c.onEnable();
    // Queued again at each activation until started. Entries that are inactive when the queue runs
    // are dropped there, and this brings them back. Duplicates do no harm, as processStarts checks
    // started_.
    if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
}

void Runtime::deactivateComponent(Component& c) {
    if (!c.hooksRegistered_) return;
    // The mirror of activateComponent: the flag and the list entries go first, so onDisable runs
    // with the component already out of the update passes.
    c.hooksRegistered_ = false;
    unregisterHooks(c);
    c.onDisable();
}

// Components with an update hook, switched on or not, counted as they come (set again from the
// objects alive at each scene change); the hook lists keep room for twice as many: a component
// switched off leaves a hole in its lists until the frame's end, so a frame that switches a
// pool off and another on (a burst of shots) holds both.
void Runtime::countHooks(const Component& c) {
    hookedComponents_[0] += (c.hookMask_ & kHookUpdate) != 0;
    hookedComponents_[1] += (c.hookMask_ & kHookFixedUpdate) != 0;
    hookedComponents_[2] += (c.hookMask_ & kHookLateUpdate) != 0;
}

void Runtime::keepHookRoom() {
    std::vector<Component*>* lists[3] = {&updateList_, &fixedList_, &lateList_};
    for (int i = 0; i < 3; ++i) {
        std::vector<Component*>& list = *lists[i];
        const std::size_t wanted = 2 * hookedComponents_[i];
        // Grows to at least double, so that adding components one by one does not reallocate each
        // time. With 10 hooked components and a capacity of 12, 20 are wanted and 24 are reserved.
        if (list.capacity() < wanted) list.reserve(std::max(wanted, 2 * list.capacity()));
    }
}

void Runtime::componentAttached(Component& c) {
    countHooks(c);
    keepHookRoom();
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy_) return; // awake waits for the first activation
    c.awoken_ = true;
    c.awake();
    // Tested again because awake() may have switched the component or its object off, or destroyed
    // it.
    if (c.enabled_ && go.activeInHierarchy_ && !c.destroying_) activateComponent(c);
}

void Runtime::componentEnabledChanged(Component& c) {
    GameObject& go = *c.gameObject_;
    // Before the first awake nothing needs doing, as objectBecameActive reads enabled_ itself. On
    // an inactive object the new value likewise waits for the next activation.
    if (!go.activeInHierarchy_ || !c.awoken_ || c.destroying_) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c);
}

void Runtime::registerHooks(Component& c) {
    auto add = [&](std::vector<Component*>& list, int slot) {
        // The component remembers its place in each list, so unregisterHooks finds it without a
        // search. A slot of -1 means it is not in that list.
        c.hookSlot_[slot] = static_cast<int>(list.size());
        list.push_back(&c);
    };
    if (c.hookMask_ & kHookUpdate) add(updateList_, 0);
    if (c.hookMask_ & kHookFixedUpdate) add(fixedList_, 1);
    if (c.hookMask_ & kHookLateUpdate) add(lateList_, 2);
}

void Runtime::unregisterHooks(Component& c) {
    std::vector<Component*>* lists[3] = {&updateList_, &fixedList_, &lateList_};
    for (int i = 0; i < 3; ++i) {
        if (c.hookSlot_[i] < 0) continue;
        (*lists[i])[static_cast<std::size_t>(c.hookSlot_[i])] = nullptr;
        // The entry was set to null, not erased, because runList may be walking this very list:
        // erasing would shift later components past its index and spoil their stored slots.
        c.hookSlot_[i] = -1;
        listsDirty_ = true;
    }
}

// Squeezes out the holes while keeping the call order: [A, null, B] becomes [A, B], and B's slot
// changes from 2 to 1. It must not run during a pass over the lists, so it is left to the end of a
// frame or to finishSceneLoad outside one.
void Runtime::compactLists() {
    std::vector<Component*>* lists[3] = {&updateList_, &fixedList_, &lateList_};
    for (int i = 0; i < 3; ++i) {
        auto& list = *lists[i];
        std::size_t out = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (!list[k]) continue;
            list[k]->hookSlot_[i] = static_cast<int>(out);
            list[out++] = list[k];
        }
        list.resize(out);
    }
    listsDirty_ = false;
}

std::size_t Runtime::updateListSize() const {
    // The list's own size would include the holes left by components switched off this frame.
    return static_cast<std::size_t>(std::count_if(updateList_.begin(), updateList_.end(), [](auto* c) { return c; }));
}
std::size_t Runtime::fixedUpdateListSize() const {
    return static_cast<std::size_t>(std::count_if(fixedList_.begin(), fixedList_.end(), [](auto* c) { return c; }));
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Runtime::processStarts() {
    // The size is read anew each round, so components that a start() brings to life are started in
    // this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a start() that switches its component off and on does not queue
        // it again.
        c->started_ = true;
        c->start();
    }
    pendingStart_.clear();
}

void Runtime::runList(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components added during the pass wait for the next frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null marks a component unregistered during the frame. One without start() yet is passed
        // over, so start() comes before its first update of any kind.
        if (!c || !c->started_) continue;
        (c->*hook)();
    }
}

void Runtime::tick(float realDeltaSeconds) {
    ticking_ = true;
    auto& t = detail::g_time;
    ++t.frameCount;
    // A negative delta counts as zero, and a long stall is cut to maximumDeltaTime, which also
    // limits how many fixed steps this frame must catch up on.
    const float unscaled = std::clamp(realDeltaSeconds, 0.0f, t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;

    processStarts();

    // The remainder carries over to the next frame. With steps of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01.
    fixedAccumulator_ += t.deltaTime;
    // A tiny epsilon keeps 50 steps per simulated second despite float rounding.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runList(fixedList_, &Component::fixedUpdate);
        // By index: a hook run from a system (a trigger, say) may create another system.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        // Components made during the step get their start() before the next step or update.
        processStarts();
    }

    runList(updateList_, &Component::update);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameUpdate(t.deltaTime);
    sequences_->tick(t.time);
    tweens_->update(t.deltaTime, t.unscaledDeltaTime);
    // Comes after sequences and tweens, so late hooks see what those changed this frame.
    runList(lateList_, &Component::lateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateFrame(t.deltaTime);
    endOfFrame();
    ticking_ = false;
}

// How far the time left over reaches into the next fixed step: 0.01 left of a 0.02 step gives 0.5.
// A step length of zero gives 0 instead of a division by zero.
float Runtime::fixedStepFraction() const {
    const double step = detail::g_time.fixedDeltaTime;
    return step > 0 ? static_cast<float>(std::clamp(fixedAccumulator_ / step, 0.0, 1.0)) : 0.0f;
}

void Runtime::endOfFrame() {
    if (!pendingDestroy_.empty()) {
        const double now = detail::g_time.time;
        // Destroy hooks may request more destroys; those run in the same pass.
        for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
            // Due times are in scaled game time, so entries with a delay do not come closer while
            // timeScale is 0.
            if (pendingDestroy_[i].dueTime > now) continue;
            Object* o = pendingDestroy_[i].target.get();
            // Emptying the entry marks it as done for the erase below, which also drops entries
            // whose target died some other way. No reference into the vector is held across the
            // destroy, since a hook may add requests and move the storage.
            pendingDestroy_[i].target.reset();
            if (o) destroyImmediate(o);
        }
        pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                             [](const PendingDestroy& p) { return !p.target; }),
                              pendingDestroy_.end());
    }
    if (pendingSceneChange_) {
        // Taken out before the call, so that a load which asks for another change stores it for
        // the next frame instead of having it wiped.
        auto load = std::move(pendingSceneChange_);
        pendingSceneChange_ = nullptr;
        load();
    }
    // Follows the destroys and the scene change, so that the slots both set to null go in one
    // sweep.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    if (listsDirty_) compactLists();
    if (storageFitDue_) fitStorageToScene();
}

// Holds a single request: a second one before the frame ends replaces the first.
void Runtime::requestSceneChange(std::function<void()> load) { pendingSceneChange_ = std::move(load); }

void Runtime::finishSceneLoad() {
    // Within a tick, endOfFrame does this work itself once the load returns.
    if (ticking_ || !storageFitDue_) return;
    // Outside a frame nothing walks the lists: the old scene's entries can go now.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    if (listsDirty_) compactLists();
    fitStorageToScene();
}

// Replaces the storage of the object list, the queues and the first destroy walk, so it must not
// run while any of them is being walked.
void Runtime::fitStorageToScene() {
    storageFitDue_ = false;
    // A hook list keeps room for twice every component with that hook, switched on or not
    // (countHooks): a pool switching its objects on in play lists them all.
    std::size_t alive = 0, hooked[3] = {};
    for (const GameObject* go : objects_) {
        if (!go) continue;
        ++alive;
        for (const auto& c : go->components_) {
            hooked[0] += (c->hookMask_ & kHookUpdate) != 0;
            hooked[1] += (c->hookMask_ & kHookFixedUpdate) != 0;
            hooked[2] += (c->hookMask_ & kHookLateUpdate) != 0;
        }
    }
    // Leaves half as much again for objects made in play: 200 alive give room for 300 objects and
    // 1200 waiting starts.
    const auto withPlay = [](std::size_t n) { return n + n / 2; };
    const std::size_t room = withPlay(alive);
    shrinkRoom(objects_, room);
    TreeWalk& destroyWalk = walkAt(destroyWalks_, 0);
    shrinkRoom(destroyWalk.tree, room);
    shrinkRoom(destroyWalk.stack, room);
    shrinkRoom(pendingStart_, kStartsPerObject * room);
    shrinkRoom(pendingDestroy_, room);
    for (int i = 0; i < 3; ++i) hookedComponents_[i] = hooked[i];
    shrinkRoom(updateList_, 2 * hooked[0]);
    shrinkRoom(fixedList_, 2 * hooked[1]);
    shrinkRoom(lateList_, 2 * hooked[2]);
    detail::trimHandleSlots();
#if defined(__GLIBC__)
    // glibc keeps what is freed for the next allocation; a level's worth of it, freed in one
    // go, would stay resident for the rest of the run.
    malloc_trim(0);
#endif
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Runtime::destroy(Object* target, float delay) {
    if (!target) return;
    if (dynamic_cast<Transform*>(target)) {
        log::error("a transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    // Nothing dies here, even with no delay: the request waits for endOfFrame. At time 12, a delay
    // of 1.5 falls due at the end of the first frame whose time reaches 13.5. A negative delay
    // counts as none.
    pendingDestroy_.push_back({Ref<Object>(target), detail::g_time.time + std::max(0.0f, delay)});
}

void Runtime::destroyImmediate(Object* target) {
    // Makes a second request harmless, including one from an onDestroy of the same target.
    if (!target || target->destroying_) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        destroyObjectTree(go, true);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            log::error("a transform cannot be destroyed on its own; destroy its object instead");
            return;
        }
        destroyComponentNow(c);
    }
}

void Runtime::destroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->sequenceCount_) sequences_->stopAll(*c);
    if (c->invokeCount_) sequences_->cancelInvoke(*c, nullptr);
    deactivateComponent(*c);
    c->destroying_ = true;
    // A component that never woke, because its object was never active, gets no onDestroy.
    if (c->awoken_) c->onDestroy();
    auto& comps = go->components_;
    // Looked up only now, since the hooks above may have added or removed components. After the
    // erase `c` must not be used.
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            comps.erase(it); // deletes the component; its handles now read as missing
            break;
        }
    }
}

void Runtime::destroyObjectTree(GameObject* root, bool runHooks) {
    TreeWalk& walk = walkAt(destroyWalks_, destroyDepth_);
    ++destroyDepth_;
    std::vector<GameObject*>& tree = walk.tree;
    std::vector<GameObject*>& stack = walk.stack;
    tree.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // A branch that an outer destroy is already taking down is left to that walk, so it is not
        // freed twice.
        if (go->destroying_) continue;
        tree.push_back(go);
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject* go : tree) {
        // The whole tree is marked before the first hook runs, so a hook that looks at any object
        // in it already sees alive() as false.
        go->destroying_ = true;
        for (auto& c : go->components_) {
            if (c->sequenceCount_) sequences_->stopAll(*c);
            if (c->invokeCount_) sequences_->cancelInvoke(*c, nullptr);
        }
    }
    if (runHooks) {
        // Two passes: every onDisable in the tree runs before the first onDestroy.
        for (GameObject* go : tree)
            for (std::size_t i = 1; i < go->components_.size(); ++i) deactivateComponent(*go->components_[i]);
        for (GameObject* go : tree)
            for (std::size_t i = 1; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                c->destroying_ = true;
                if (c->awoken_) c->onDestroy();
            }
    } else {
        for (GameObject* go : tree)
            for (std::size_t i = 1; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                // Without hooks the components must still leave the update lists, or those would
                // keep pointers to freed memory.
                unregisterHooks(*c);
                c->hooksRegistered_ = false;
            }
    }
    // Detach the root from its parent or scene.
    Transform* rt = root->transform_;
    if (rt->parent_) {
        auto& list = rt->parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), rt), list.end());
        rt->parent_ = nullptr;
    } else if (root->scene_) {
        auto& roots = root->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        // The slot is set to null, not erased, because loops over objects_ by index may be running
        // further up the call stack.
        for (auto& slot : objects_)
            if (slot == go) {
                slot = nullptr;
                break;
            }
        // The children in this tree were freed in earlier rounds, so the list holds dead pointers
        // by now.
        go->transform_->children_.clear();
        delete go;
    }
    tree.clear();
    --destroyDepth_;
}

void Runtime::unloadScene(Scene& scene) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloading(scene);
    // Copied because destroyObjectTree takes each root out of scene.roots_, which would upset a
    // loop over the original.
    const auto roots = scene.roots_;
    for (GameObject* go : roots) {
        if (!go->destroying_) destroyObjectTree(go, true);
    }
    scene.roots_.clear();
}

Scene& Runtime::resetActiveScene(const std::string& name, int buildIndex) {
    return replaceActiveScene(std::make_unique<Scene>(name, buildIndex));
}

// The next scene may be built in full before this call, while the old one is alive. The old one is
// then unloaded, and its leftovers and per-scene state are cleared before the new one becomes
// active.
Scene& Runtime::replaceActiveScene(std::unique_ptr<Scene> next) {
    unloadScene(*activeScene_);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloaded();
    // Components of the old scene may still sit in the start queue; they are gone now.
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
    storageFitDue_ = true;
    // State kept per scene goes back to its start before the new scene's objects wake.
    state_reset::run(ResetWhen::SceneLoad);
    // Deletes the old Scene, so references returned by earlier calls end here.
    activeScene_ = std::move(next);
    ++sceneLoads_;
    return *activeScene_;
}

void Runtime::quit() {
    if (quitting_) return;
    // Makes a second quit() return at once and tells the destructor that the scenes are already
    // unloaded.
    quitting_ = true;
    // All quit hooks run before anything is unloaded, so each still finds both scenes in place.
    // The index allows for objects that a hook creates.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i];
        if (!go || !go->activeInHierarchy_ || go->destroying_) continue;
        for (std::size_t k = 1; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if ((c->hookMask_ & kHookApplicationQuit) && c->isActiveAndEnabled()) c->onApplicationQuit();
        }
    }
    unloadScene(*activeScene_);
    unloadScene(*persistentScene_);
}

// ---------------------------------------------------------------------------------------------
// Physics hook plumbing

void Runtime::dispatchTriggerEnter(GameObject& target, Collider& other) {
    // A hook may destroy the target. `keep` is tested before each access to target.components_, so
    // the loop ends without touching freed memory.
    Ref<GameObject> keep(&target);
    for (std::size_t i = 1; keep && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if ((c->hookMask_ & kHookTriggerEnter) && c->isActiveAndEnabled()) c->onTriggerEnter(other);
    }
}

// A component switched off between enter and exit is not told of the exit.
void Runtime::dispatchTriggerExit(GameObject& target, Collider& other) {
    Ref<GameObject> keep(&target);
    for (std::size_t i = 1; keep && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if ((c->hookMask_ & kHookTriggerExit) && c->isActiveAndEnabled()) c->onTriggerExit(other);
    }
}

void Runtime::dispatchCollisionEnter(GameObject& target, const Collision& collision) {
    // The same guard as for triggers, since a collision hook may destroy its own object.
    Ref<GameObject> keep(&target);
    for (std::size_t i = 1; keep && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if ((c->hookMask_ & kHookCollisionEnter) && c->isActiveAndEnabled()) c->onCollisionEnter(collision);
    }
}

// ---------------------------------------------------------------------------------------------
// Component sequences and invocations

SequenceHandle Component::startSequence(Sequence&& sequence) {
    return Runtime::get().sequences().start(*this, std::move(sequence));
}
void Component::stopSequence(SequenceHandle handle) { Runtime::get().sequences().stop(handle); }
void Component::stopAllSequences() { Runtime::get().sequences().stopAll(*this); }

void Component::scheduleInvoke(const InvokeKey& key, InvokeThunk thunk, float delay, float rate) {
    // On an inactive object the request is dropped without notice, in line with
    // objectBecameInactive, which cancels invokes. A component that is merely switched off can
    // still schedule.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    Runtime::get().sequences().scheduleInvoke(*this, key, thunk, detail::g_time.time + std::max(0.0f, delay), rate);
}
// A key cancels only the invokes it matches, while the null passed by cancelInvoke() clears all of
// this component's.
void Component::cancelInvokeKey(const InvokeKey& key) { Runtime::get().sequences().cancelInvoke(*this, &key); }
void Component::cancelInvoke() { Runtime::get().sequences().cancelInvoke(*this, nullptr); }
bool Component::isInvokingKey(const InvokeKey& key) const { return Runtime::get().sequences().isInvoking(*this, key); }

// ---------------------------------------------------------------------------------------------

GameObject* createObject(const std::string& name, Transform* parent) { return Runtime::get().createObject(name, parent); }
// Waits for the end of a frame, whereas destroyImmediate runs the hooks and frees the target
// before it returns.
void destroy(Object* target, float delay) { Runtime::get().destroy(target, delay); }
void destroyImmediate(Object* target) { Runtime::get().destroyImmediate(target); }

} // namespace rr
