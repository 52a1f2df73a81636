/*
 * Stores each pose as local position, rotation and scale, and works out the world pose only when
 * it is read. Setters write local values, world setters converting through the parent first, then
 * mark the whole subtree dirty. The next world read refreshes the ancestors before this transform
 * and caches the result. Re-parenting moves the object between sibling lists and the scene's root
 * list, and can rebuild the local pose from the world pose it had before.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace rr {

void Transform::markDirty() {
    dirty_ = true;
    hasChanged = true;
    // Children that are already dirty are visited too, since their hasChanged may have been
    // cleared in the meantime. Marking the whole subtree also lets updateWorld trust a clean flag
    // without checking the ancestors.
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), local point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Kept beside the matrix because the matrix axes also carry scale. Normalising stops
        // rounding errors from growing down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}
void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    markDirty();
}

// The reference shows the cache, so a later refresh overwrites it; copy the matrix to keep an old
// pose.
const Mat4& Transform::localToWorldMatrix() const {
    updateWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    updateWorld();
    return Vec3(world_[3]);
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

// Needs a parent matrix that can be inverted, so no zero scale along the parent chain.
void Transform::setPosition(const Vec3& p) {
    if (parent_)
        localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f));
    else
        localPosition_ = p;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse must be on the left; quaternion
    // products do not commute.
    if (parent_)
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    markDirty();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A product per axis that ignores rotations between levels: 2 under a parent of 3 gives 6.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Quat r = math::angleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = math::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = math::angleAxis(degrees, axis);
    // The offset from the pivot is turned, then added back: pivot (2, 0, 0), position (3, 0, 0)
    // and 180 degrees about Y give (1, 0, 0).
    const Vec3 p = point + r * (position() - point);
    setPositionAndRotation(p, r * rotation());
}

void Transform::translate(const Vec3& delta, Space space) {
    if (space == Space::Self)
        setPosition(position() + transformDirection(delta));
    else
        setPosition(position() + delta);
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else {
        const Scene* s = gameObject()->scene();
        if (!s) return 0;
        for (std::size_t i = 0; i < s->roots_.size(); ++i)
            if (s->roots_[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    const auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the erase, when the list is one shorter. Moving a to index 2 in [a, b, c]
    // leaves [b, c], then inserts at the end: [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Each part is matched against direct children only, and the first match is final: a later sibling
// of the same name is not tried if the rest of the path fails. For "Arm/Hand", Arm is found first,
// then Hand among its children. An empty path gives nullptr.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::detachChildren() {
    // setParent erases from children_, which would break a loop running over the list itself.
    const auto copy = children_;
    for (Transform* c : copy) c->setParent(nullptr, true);
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return; // would make a cycle
    GameObject* go = gameObject();
    // The world pose must be read before the links change, while it still comes from the old
    // parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
    } else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        go->setSceneRecursive(newParent->gameObject()->scene_);
    } else if (go->scene_) {
        go->scene_->roots_.push_back(go);
    }

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(wp, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            // Scale is divided per axis: world 6 under a parent of 2 becomes local 3. Where the
            // parent's scale is 0, the world value is used as it is, avoiding a division by zero.
            const Vec3 ps = parent_->lossyScale();
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values are kept, because the same local pose means another world
    // pose under a new parent.
    markDirty();
    go->refreshActiveInHierarchy();
}

// The nearest offset, starting with this transform's own, is the only one applied; offsets further
// up are ignored.
Mat4 Transform::displayMatrix() const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->displayOffset) return *t->displayOffset * localToWorldMatrix();
    return localToWorldMatrix();
}

} // namespace rr
