/*
 * Keeps the errors, ids and waiting references of one load. Readers push path segments as they
 * descend, so a fault is stamped with the place being read, and the first one stays pending until
 * recover() files it or the load ends. References are queued with the id scope of the moment and
 * looked up by resolveFixups(), which has to run once the objects are built and while this context
 * still owns their scopes.
 */
#include "platform/scenefile/LoadContext.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/Codec.h"

namespace rr {

std::string LoadContext::currentPath() const {
    std::string p;
    for (const auto& s : path_) p += "/" + s;
    return p.empty() ? "/" : p;
}

bool LoadContext::fail(std::string_view message) {
    if (error_.empty()) {
        errorPath_ = currentPath();
        error_ = file_ + ": " + errorPath_ + ": " + std::string(message);
        errorObjectPath_ = currentObject();
    }
    return false;
}

void LoadContext::noteObject(const std::string& name) {
    // A collecting load's problems carry the whole object path already.
    if (collecting_) return;
    // Calls arrive from the inside out as the build unwinds, so the first name is the innermost
    // object and later ones are dropped.
    if (error_.empty() || !errorObject_.empty()) return;
    errorObject_ = name;
    error_ += " (object \"" + name + "\")";
}

void LoadContext::noteLine(std::string_view text) {
    // An adopted error brings no path along, so it gets no line from this text.
    if (error_.empty() || lineNoted_ || errorPath_.empty()) return;
    lineNoted_ = true;
    error_ += " (line " + std::to_string(json::lineOfPath(text, errorPath_)) + ")";
}

bool LoadContext::countObject() {
    // Counts before comparing: object 10000 passes and object 10001 fails.
    if (++objectsBuilt_ <= kMaxObjectsPerLoad) return true;
    return fail("more than " + std::to_string(kMaxObjectsPerLoad) +
                " objects in one file (templates that fan out too far?)");
}

std::string LoadContext::currentObject() const {
    std::string p;
    for (const auto& s : objects_) p += (p.empty() ? "" : "/") + s;
    return p;
}

bool LoadContext::recover() {
    if (error_.empty()) return true;
    if (!collecting_) return false;
    problems_.push_back({std::move(error_), std::move(errorObjectPath_), errorPath_});
    // The next fault starts a message of its own.
    error_.clear();
    errorObjectPath_.clear();
    errorPath_.clear();
    errorObject_.clear();
    lineNoted_ = false;
    return true;
}

void LoadContext::addFixup(std::string refText, RefApply apply) {
    // The current scope and path are stored because both will have changed by the time the
    // reference is resolved.
    fixups_.push_back({std::move(refText), currentPath(), scope_, std::move(apply), currentObject()});
}

IdScope* LoadContext::newScope(IdScope* parent) {
    // Scopes are held by pointer, so the addresses kept in fixups and child scopes survive growth
    // of the vector.
    scopes_.push_back(std::make_unique<IdScope>());
    scopes_.back()->parent = parent;
    return scopes_.back().get();
}

GameObject* LoadContext::lookup(std::string_view refText, IdScope* scope, std::string& err) const {
    if (refText.empty() || refText[0] != '#') {
        err = "a reference must start with '#': \"" + std::string(refText) + "\"";
        return nullptr;
    }
    std::string_view rest = refText.substr(1);
    const auto slash = rest.find('/');
    // "#door/Frame/Handle" gives the id "door" and the child path "Frame/Handle"; without a slash,
    // npos makes the id the whole rest.
    const std::string id(rest.substr(0, slash));
    GameObject* go = nullptr;
    for (IdScope* s = scope; s && !go; s = s->parent) {
        auto it = s->ids.find(id);
        if (it != s->ids.end()) go = it->second;
    }
    if (!go) {
        err = "no object with id \"" + id + "\"";
        return nullptr;
    }
    if (slash != std::string_view::npos) {
        const std::string_view childPath = rest.substr(slash + 1);
        Transform* t = go->transform()->find(childPath);
        if (!t) {
            err = "object \"" + id + "\" has no descendant \"" + std::string(childPath) + "\"";
            return nullptr;
        }
        go = t->gameObject();
    }
    return go;
}

bool LoadContext::resolveFixups() {
    for (auto& f : fixups_) {
        std::string err;
        GameObject* go = lookup(f.ref, f.scope, err);
        if (go && f.apply(go, err)) continue;
        if (collecting_) {
            // The field keeps its empty reference; the problem names where it was written.
            problems_.push_back({file_ + ": " + f.jsonPath + ": " + err, f.object, f.jsonPath});
            continue;
        }
        if (error_.empty()) {
            errorPath_ = f.jsonPath;
            error_ = file_ + ": " + f.jsonPath + ": " + err;
        }
        return false;
    }
    fixups_.clear();
    // When collecting, problems filed earlier in the load also make this false, even if the
    // references all resolved.
    return problems_.empty();
}

} // namespace rr
