#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Every scene object has exactly one, as its first component.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string_view>
#include <vector>

namespace rr {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform() = default;

    // --- Local pose (relative to the parent) ---
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // --- World pose ---
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }
    // World scale, ignoring shear.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    // Turns the object so that +Z points along `dir`.
    void setForward(const Vec3& dir) { setRotation(math::lookRotation(dir, Vec3(0, 1, 0))); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    // Rotates a direction from local to world space (no scale).
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    // Transforms a vector by rotation and scale (no translation).
    Vec3 transformVector(const Vec3& v) const;

    // --- Motion helpers ---
    // Turns +Z toward `target`, keeping +Y as close to `worldUp` as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0)) { lookAt(target.position(), worldUp); }
    // Rotates by `degrees` about `axis`, given in local (Self) or world space.
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    // Rotates by Euler angles (degrees), in local or world space.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    // Rotates about `axis` through world point `point`.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& delta, Space space = Space::Self);

    // --- Hierarchy ---
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child by index; nullptr when out of range.
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    // A descendant by name, or a path of names separated by '/'; nullptr if missing.
    Transform* find(std::string_view path) const;
    Transform* root() const;
    bool isChildOf(const Transform& other) const;
    void detachChildren();

    // Set whenever this transform's world pose changes (directly or through a parent);
    // systems that mirror transforms (physics) clear it after reading.
    bool hasChanged = true;

    // Where the object is drawn, which may differ from where it is: a body moved by physics
    // steps of 0.02 s is drawn between its last two poses on a 60 Hz screen. Its system sets
    // `displayOffset` (applied in world space on top of the world matrix) on the body's own
    // transform and clears it before the body goes; descendants follow their body.
    const Mat4* displayOffset = nullptr;
    Mat4 displayMatrix() const;

private:
    friend class GameObject;
    friend class Runtime;
    void markDirty();
    void updateWorld() const;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
};

} // namespace rr
