#pragma once
// The runtime: owns scenes, objects and components, runs the frame loop and the hooks.
//
// Frame order (Runtime::tick):
//   1. time advances (scaled by the time scale, clamped to Time::maximumDeltaTime())
//   2. start() of components that became active and enabled since the last frame
//   3. physics steps, 0.02 s each, as many as the accumulated scaled time holds:
//        fixedUpdate() of every component, then each system's fixedStep() (the physics world
//        steps and delivers trigger and collision hooks)
//   4. update() of every component
//   5. systems' frameUpdate() (animators, particles)
//   6. timed sequences and due invocations
//   7. tweens
//   8. lateUpdate() of every component
//   9. systems' lateFrame() (camera rig, audio listener); the app renders after tick()
//  10. end of frame: due and requested destroys, then a requested scene load
// Within a hook, components run in the order they became active and enabled.
//
// Module state outside the objects (caches, a load's last error, shared factors) is put back
// by the hooks of platform/core/StateReset.h: all of them when a Runtime is created, the
// scene-load ones whenever the active scene is replaced.

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rr {

class SequenceScheduler;
class TweenEngine;

// A subsystem driven by the frame loop (physics, animation, audio, camera rig, ...).
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    // After all fixedUpdate() hooks of a physics step.
    virtual void fixedStep(float /*dt*/) {}
    // After all update() hooks.
    virtual void frameUpdate(float /*dt*/) {}
    // After all lateUpdate() hooks.
    virtual void lateFrame(float /*dt*/) {}
    // Before the objects of an unloading scene are destroyed.
    virtual void sceneUnloading(Scene& /*scene*/) {}
    // After the objects of the scene being replaced were destroyed, before the new scene's
    // objects wake (they are built, staged): the moment to let go of what was kept for the old
    // scene alone, as the new one's commit makes room again for what it needs.
    virtual void sceneUnloaded() {}
    // After a tree of staged objects was woken (a scene loaded, a template instantiated): the
    // moment to make room for what its objects may need later in play. `tree` lists them, the
    // root first.
    virtual void objectsCommitted(const std::vector<GameObject*>& /*tree*/) {}
    // Lower runs first.
    virtual int order() const { return 0; }
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The one live runtime (tests create and destroy their own).
    static Runtime& get();
    static bool exists();

    // --- Frame loop ---
    // Advances one frame of `realDeltaSeconds` real time.
    void tick(float realDeltaSeconds);
    // Calls onApplicationQuit() on every active component, then unloads everything.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // How far simulated time has got past the last physics step, as a share of a step (0..1).
    float fixedStepFraction() const;
    void requestQuit() { quitRequested_ = true; }

    // --- Scenes ---
    Scene& activeScene() { return *activeScene_; }
    // How many times the active scene has been replaced since this runtime began.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    Scene& persistentScene() { return *persistentScene_; }
    // Replaces the active scene by an empty one; the old one's objects are destroyed. Both
    // this and replaceActiveScene run the scene-load resets (StateReset.h).
    Scene& resetActiveScene(const std::string& name, int buildIndex);
    // Unloads the active scene and makes `next` (built with staged objects) the active one.
    Scene& replaceActiveScene(std::unique_ptr<Scene> next);
    // Requested loads run at the end of the frame; `load` builds the new scene's objects.
    void requestSceneChange(std::function<void()> load);
    bool sceneChangePending() const { return static_cast<bool>(pendingSceneChange_); }
    // Told by the scene loader once a loaded scene's objects have woken. The kept storage is
    // fitted to the new scene (fitStorageToScene) at once outside a frame, at the frame's end
    // inside one (the lists may be walked further up the stack).
    void finishSceneLoad();

    // --- Objects ---
    // Creates an empty active object in the active scene, under `parent` if given.
    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // Creates an object whose hooks wait for commitStaged() (scene loading). Roots go to
    // `scene` (the active scene when null).
    GameObject* createStagedObject(const std::string& name, Transform* parent = nullptr, Scene* scene = nullptr);
    // Runs awake()/onEnable() for a staged tree rooted at `root`, in tree order.
    void commitStaged(GameObject* root);
    // Frees a staged tree without running any hook (a load that failed half-way).
    void discardStaged(GameObject* root);

    // Destroys at the end of the frame (after `delay` scaled seconds when given).
    void destroy(Object* target, float delay = 0.0f);
    // Destroys now: hooks onDisable()/onDestroy() run, then handles read as missing.
    void destroyImmediate(Object* target);
    void moveToPersistent(GameObject* root);

    // All objects of the loaded scenes in creation order (destroyed ones removed at frame end).
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    // The first active object with that name.
    GameObject* find(std::string_view name) const;
    // The first component of type T on an active object, enabled or not.
    template <class T>
    T* findObjectOfType() const {
        for (GameObject* go : objects_)
            if (go && go->activeInHierarchy() && go->alive() && !go->isStaged())
                if (T* c = go->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        findObjectsOfType(out);
        return out;
    }
    // The same into a vector the caller keeps, so that a search every frame does not allocate.
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const {
        out.clear();
        for (GameObject* go : objects_)
            if (go && go->activeInHierarchy() && go->alive() && !go->isStaged()) go->getComponents(out);
    }

    // --- Systems ---
    template <class T>
    T& system() {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        if (it != systemsByType_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        addSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    void setSystem(std::unique_ptr<T> s) {
        addSystem(std::type_index(typeid(T)), std::move(s));
    }

    SequenceScheduler& sequences() { return *sequences_; }
    TweenEngine& tweens() { return *tweens_; }

    // --- Hook plumbing for the physics system ---
    void dispatchTriggerEnter(GameObject& target, Collider& other);
    void dispatchTriggerExit(GameObject& target, Collider& other);
    void dispatchCollisionEnter(GameObject& target, const Collision& collision);

    // Number of components listed under each frame hook (for tests and benchmarks).
    std::size_t updateListSize() const;
    std::size_t fixedUpdateListSize() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void addSystem(std::type_index type, std::unique_ptr<RuntimeSystem> s);
    GameObject* newObject(const std::string& name, Transform* parent, bool staged, Scene* scene);
    void objectBecameActive(GameObject& go);
    void objectBecameInactive(GameObject& go);
    void componentAttached(Component& c);
    void componentEnabledChanged(Component& c);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void registerHooks(Component& c);
    void unregisterHooks(Component& c);
    void processStarts();
    void runList(std::vector<Component*>& list, void (Component::*hook)());
    void destroyObjectTree(GameObject* go, bool runHooks);
    void destroyComponentNow(Component* c);
    void endOfFrame();
    void compactLists();
    // After the active scene was replaced (see finishSceneLoad): what the runtime keeps
    // from one frame to the next (its lists, the handle table) is sized for the objects alive
    // now and half as many again (what play makes), and the heap gives the pages freed back to
    // the system. Without it a long run keeps room for the largest level it ever met, with the
    // level before it, as both are alive while one loads over the other.
    void fitStorageToScene();
    void unloadScene(Scene& scene);

    std::unique_ptr<Scene> activeScene_;
    std::uint64_t sceneLoads_ = 0;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::size_t hookedComponents_[3] = {}; // components with each hook, on or off (countHooks)
    void countHooks(const Component& c);
    void keepHookRoom();
    std::vector<Ref<Component>> pendingStart_;
    struct PendingDestroy {
        Ref<Object> target;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    // The walks of destroyObjectTree and commitStaged, kept from one call to the next so that
    // destroying or waking a tree allocates nothing: one per depth, as a hook may destroy or
    // instantiate again from inside one. The outermost destroy walk has room for every object
    // there is (given as objects are made).
    struct TreeWalk {
        std::vector<GameObject*> tree, stack;
        std::vector<Ref<GameObject>> refs;
    };
    std::vector<std::unique_ptr<TreeWalk>> destroyWalks_, commitWalks_;
    std::size_t destroyDepth_ = 0, commitDepth_ = 0;
    static TreeWalk& walkAt(std::vector<std::unique_ptr<TreeWalk>>& walks, std::size_t depth);
    std::function<void()> pendingSceneChange_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<TweenEngine> tweens_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::unordered_map<std::type_index, RuntimeSystem*> systemsByType_;
    double fixedAccumulator_ = 0;
    bool listsDirty_ = false;
    bool storageFitDue_ = false; // the active scene was replaced since storage was last fitted
    bool ticking_ = false;       // inside tick()
    bool quitRequested_ = false;
    bool quitting_ = false;
};

// --- Free functions over the live runtime, as the game uses them ---
GameObject* createObject(const std::string& name, Transform* parent = nullptr);
void destroy(Object* target, float delay = 0.0f);
void destroyImmediate(Object* target);
template <class T>
T* findObjectOfType() {
    return Runtime::get().findObjectOfType<T>();
}
template <class T>
std::vector<T*> findObjectsOfType() {
    return Runtime::get().findObjectsOfType<T>();
}
template <class T>
void findObjectsOfType(std::vector<T*>& out) {
    Runtime::get().findObjectsOfType(out);
}
inline GameObject* findObject(std::string_view name) { return Runtime::get().find(name); }

} // namespace rr
