#pragma once
// State of one load of a scene or template: where in the JSON we are (for error messages),
// the ids objects declared, and references waiting for every object to exist.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rr {

using Json = nlohmann::json;
class GameObject;

// Ids declared by objects of one file (a scene, or one instance of a template).
// Lookups try the innermost scope first, then the enclosing ones, so a scene's overrides inside
// a template instance can name the scene's objects while the template's own ids stay private.
struct IdScope {
    std::unordered_map<std::string, GameObject*> ids;
    IdScope* parent = nullptr;
};

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    // Records the first error, with the file and the current JSON path; returns false so
    // readers can `return ctx.fail(...)`.
    bool fail(std::string_view message);
    bool failed() const { return !error_.empty(); }
    // Takes another context's error as it stands (a nested read with its own path).
    bool adoptError(const LoadContext& other) {
        if (error_.empty()) error_ = other.error_;
        return false;
    }
    const std::string& error() const { return error_; }
    // The JSON path where the first error was found ("" before any error).
    const std::string& errorPath() const { return errorPath_; }
    // Adds the object being built when the first error was found to its message, once: the
    // innermost object is named.
    void noteObject(const std::string& name);
    // Adds the line of the error's path in the file's text, once (the line of the deepest part
    // of the path that the text holds: an error inside a template instance gets the line of
    // the instance).
    void noteLine(std::string_view text);
    std::string currentPath() const;

    // --- Collecting every problem (the level checker) ---
    // A load normally stops at its first fault. A collecting load records the fault, skips the
    // piece it was in (a field, a component, an object, a reference) and reads on, so one pass
    // reports every problem of a file.
    struct Problem {
        std::string message; // "file: /json/path: what is wrong", as error() reads
        std::string object;  // names from the root to the object being read ("Enemies/Enemy 1")
        std::string path;    // the JSON path of the fault ("" when the file has no place for it)
    };
    void collectProblems(bool on) { collecting_ = on; }
    bool collecting() const { return collecting_; }
    const std::vector<Problem>& problems() const { return problems_; }
    // After a failed read: when collecting, files the error as a problem and clears it so the
    // load goes on (true); otherwise true only when nothing failed.
    bool recover();
    // The object being read, for problems (pushed by the loader as it descends).
    class ObjectGuard {
    public:
        ObjectGuard(LoadContext& ctx, std::string name) : ctx_(ctx) { ctx_.objects_.push_back(std::move(name)); }
        ~ObjectGuard() { ctx_.objects_.pop_back(); }
        ObjectGuard(const ObjectGuard&) = delete;
        ObjectGuard& operator=(const ObjectGuard&) = delete;

    private:
        LoadContext& ctx_;
    };
    ObjectGuard object(std::string_view name) { return ObjectGuard(*this, std::string(name)); }
    std::string currentObject() const;

    // Scoped JSON path segment.
    class PathGuard {
    public:
        PathGuard(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.path_.push_back(std::move(segment)); }
        ~PathGuard() { ctx_.path_.pop_back(); }
        PathGuard(const PathGuard&) = delete;
        PathGuard& operator=(const PathGuard&) = delete;

    private:
        LoadContext& ctx_;
    };
    PathGuard at(std::string_view key) { return PathGuard(*this, std::string(key)); }
    PathGuard at(std::size_t index) { return PathGuard(*this, std::to_string(index)); }

    // A reference ("#id" or "#id/child/path") resolved once every object exists. `apply` gets
    // the object and returns false with a message in `err` when it does not fit.
    using RefApply = std::function<bool(GameObject* target, std::string& err)>;
    void addFixup(std::string refText, RefApply apply);
    // Resolves all references; false (with the error recorded) on the first that fails.
    bool resolveFixups();

    // Counts an object built by this load; false (with the error recorded) once the load has
    // built more than kMaxObjectsPerLoad, so a file of nested templates that fans out to
    // millions of objects stops instead of taking all memory. The shipped levels build about
    // 600 objects each.
    static constexpr int kMaxObjectsPerLoad = 10000;
    bool countObject();
    int objectsBuilt() const { return objectsBuilt_; }

    IdScope* scope() const { return scope_; }
    void setScope(IdScope* s) { scope_ = s; }
    IdScope* newScope(IdScope* parent);

    // A resolved reference target, or nullptr with `err` set.
    GameObject* lookup(std::string_view refText, IdScope* scope, std::string& err) const;

private:
    struct Fixup {
        std::string ref;
        std::string jsonPath;
        IdScope* scope;
        RefApply apply;
        std::string object;
    };
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
    std::string errorPath_;
    std::string errorObject_;
    bool lineNoted_ = false;
    std::vector<Fixup> fixups_;
    std::vector<std::unique_ptr<IdScope>> scopes_;
    IdScope* scope_ = nullptr;
    int objectsBuilt_ = 0;
    bool collecting_ = false;
    std::vector<Problem> problems_;
    std::string errorObjectPath_; // the objects being read when error_ was set ("A/B/C")
    std::vector<std::string> objects_;
};

} // namespace rr
