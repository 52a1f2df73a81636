#pragma once
// A loaded scene: a named set of root objects. The runtime keeps one active level scene plus
// the scene of objects that survive loads.

#include <cstddef>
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
    // Room for `n` more roots than any asked for before, for objects that will be taken out to
    // the top of the scene in play (kept copies shown from a switched-off holder), so that doing
    // it allocates nothing.
    void keepRoomForRoots(std::size_t n) {
        rootsPromised_ += n;
        roots_.reserve(roots_.size() + rootsPromised_);
    }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    std::string path_;
    std::vector<GameObject*> roots_;
    std::size_t rootsPromised_ = 0; // asked for by keepRoomForRoots, over the scene's life
};

} // namespace rr
