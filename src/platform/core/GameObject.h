#pragma once
// A scene object: name, tag, layer, active flag, a transform and components.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string objectName = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0; // 0..31
    std::string templateName; // the template the object was built from ("" if none), for messages

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating or deactivating cascades to the subtree: components get onEnable/onDisable,
    // and deactivation stops the timed sequences and invocations of every component below.
    void setActive(bool active);

    bool compareTag(std::string_view t) const { return tag == t; }
    // Built by a loader whose hooks have not run yet.
    bool isStaged() const { return staged_; }

    // Adds a component. On an active, live object its awake() and onEnable() run at once.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->hookMask_ = hookMaskOf<T>();
        attachComponent(std::move(c));
        return raw;
    }
    // Adds an already built component (used by the scene loader's registry).
    Component* addComponentRaw(std::unique_ptr<Component> c, std::uint32_t hookMask);
    // Adds a component built ahead (made as a level loads, added in play).
    template <class T>
    T* addBuiltComponent(std::unique_ptr<T> c) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(addComponentRaw(std::move(c), hookMaskOf<T>()));
    }
    // Room for `more` components beyond those the object has, so that adding them in play
    // allocates nothing for the list.
    void reserveComponents(std::size_t more) { components_.reserve(components_.size() + more); }

    // The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    // Searches this object, then its descendants depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents(out);
        for (Transform* child : transform_->children())
            child->gameObject()->getComponentsInChildren(out, includeInactive);
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps the object (a root) alive across scene loads.
    void dontDestroyOnLoad();

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class Component;
    void attachComponent(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks of
    // everything whose state changed, parents before children.
    void refreshActiveInHierarchy();
    // Makes the activation cascade's scratch lists ready (the runtime does, as it starts).
    static void prepareActivationScratch();
    void setSceneRecursive(Scene* s);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool staged_ = false; // built by a loader, hooks not yet called
};

} // namespace rr
