#pragma once
// A loaded scene: a named set of root objects. The runtime keeps one active level scene plus
// the scene of objects that survive loads.

#include <string>
#include <vector>

namespace rr {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    // Index in the build list; -1 for scenes outside it (tests, the showcase, the surviving set).
    int buildIndex() const { return buildIndex_; }
    // File the scene came from, empty for scenes built in code.
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    std::string path_;
    std::vector<GameObject*> roots_;
};

} // namespace rr
