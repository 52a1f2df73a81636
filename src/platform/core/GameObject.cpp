#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace rr {

namespace {
// Scratch lists for the activation cascade; a stack of them because hooks may cascade again
// (an object switched on switches others on from its onEnable).
std::vector<std::vector<GameObject*>> g_scratchPool;
// Lists made ready before play: cascades nest this deep, each a tree of this many objects
// (an enemy and its parts), without allocating. A deeper or bigger one grows the pool once.
constexpr std::size_t kScratchDepth = 4;
constexpr std::size_t kScratchRoom = 256;

std::vector<GameObject*> takeScratch() {
    if (g_scratchPool.empty()) {
        std::vector<GameObject*> v;
        v.reserve(kScratchRoom);
        return v;
    }
    auto v = std::move(g_scratchPool.back());
    g_scratchPool.pop_back();
    v.clear();
    return v;
}
void giveScratch(std::vector<GameObject*>&& v) { g_scratchPool.push_back(std::move(v)); }

void collectChanges(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
} // namespace

void GameObject::prepareActivationScratch() {
    if (g_scratchPool.capacity() < kScratchDepth) g_scratchPool.reserve(kScratchDepth);
    while (g_scratchPool.size() < kScratchDepth) {
        std::vector<GameObject*> v;
        v.reserve(kScratchRoom);
        g_scratchPool.push_back(std::move(v));
    }
}

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // Linked by hand rather than through attachComponent, so the Runtime is not told. The
    // transform is owned as the first entry of components_; transform_ only points to it.
    transform_->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* c : transform_->children()) c->gameObject()->setSceneRecursive(s);
}

namespace {
// Lists a parent before its children. Deactivating a parent whose child is already off by itself
// lists the parent but skips that child and its subtree.
void collectChanges(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = parentActive && go->activeSelf();
    if (now == go->activeInHierarchy()) return; // nothing below changes either
    changed.push_back(go);
    for (Transform* c : go->transform()->children()) collectChanges(c->gameObject(), now, changed);
}
} // namespace

void GameObject::refreshActiveInHierarchy() {
    const Transform* p = transform_->parent();
    // A root counts as having an active parent. The parent's stored flag is trusted, so it must be
    // current before this runs.
    const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    auto changed = takeScratch();
    collectChanges(this, parentActive, changed);
    // Flip every flag first, so hooks see a consistent hierarchy.
    for (GameObject* go : changed) go->activeInHierarchy_ = !go->activeInHierarchy_;
    if (Runtime::exists()) {
        Runtime& rt = Runtime::get();
        for (GameObject* go : changed) {
            // Tested at each turn, since an earlier hook may have begun destroying a later object.
            if (go->staged_ || go->destroying_) continue;
            // A hook earlier in this cascade may have flipped it back.
            if (go->activeInHierarchy_)
                rt.objectBecameActive(*go);
            else
                rt.objectBecameInactive(*go);
        }
    }
    // Returned only after the hooks have run, or a nested cascade could take this list while it is
    // being walked.
    giveScratch(std::move(changed));
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

Component* GameObject::addComponentRaw(std::unique_ptr<Component> c, std::uint32_t hookMask) {
    Component* raw = c.get();
    // Set before attaching, because attachComponent may hand the component to the Runtime at once.
    raw->hookMask_ = hookMask;
    attachComponent(std::move(c));
    return raw;
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (!staged_ && !destroying_ && Runtime::exists()) Runtime::get().componentAttached(*raw);
}

void GameObject::dontDestroyOnLoad() {
    if (!Runtime::exists()) return;
    // Called on a child, this moves the whole tree from its root.
    GameObject* root = transform_->root()->gameObject();
    Runtime::get().moveToPersistent(root);
}

// --- Component ---

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

bool Component::compareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_ && !gameObject_->staged_ && Runtime::exists()) Runtime::get().componentEnabledChanged(*this);
}

} // namespace rr
