#pragma once
// Builds scene objects from JSON: level scenes, templates (reusable object trees, in
// assets/templates/) and template instances with overrides. See docs/level-format.md.
//
// Everything is built first with no hook running; only when the whole file has been read and
// every reference resolved are the objects committed (awake/onEnable run). A file with an error
// builds nothing and reports the file and the JSON path of the fault.

#include "platform/core/Math.h"
#include "platform/scenefile/Codec.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class GameObject;
class Scene;
class Transform;

// A reusable object tree, parsed once.
class Template {
public:
    Template(std::string name, std::string file, std::unique_ptr<Json> root);
    ~Template();
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const Json& root() const { return *root_; }

private:
    std::string name_;
    std::string file_;
    std::unique_ptr<Json> root_;
};
using TemplateRef = std::shared_ptr<const Template>;

// Scene files name templates by their file name without ".json".
template <>
struct FieldCodec<TemplateRef> {
    static bool read(TemplateRef& out, const Json& j, LoadContext& ctx);
};

// Loaders for named resources of other modules (audio clips, ...), set by those modules.
template <class T>
struct ResourceLoader {
    static inline std::function<std::shared_ptr<T>(std::string_view name)> load;
};

class Resources {
public:
    // The template of that name from assets/templates (any sub-folder), or nullptr with an error
    // in the log. Names are looked up in the folder's index only; they never become paths.
    static TemplateRef loadTemplate(std::string_view name);
    static bool templateExists(std::string_view name);
    static std::vector<std::string> templateNames();
    // A template built from JSON text (tests and tools).
    static TemplateRef templateFromString(std::string_view name, std::string_view jsonText, std::string& error);
    // Forgets the index and the parsed templates (a new Runtime does this).
    static void clearCache();

    template <class T>
    static std::shared_ptr<T> load(std::string_view name) {
        if (!ResourceLoader<T>::load) return nullptr;
        return ResourceLoader<T>::load(name);
    }
};

// Scene-wide settings sections ("settings": {"lighting": {...}, ...}); each module that owns a
// section registers a handler that validates it at load and returns what to apply once the
// scene is live. Handlers are also called with nullptr for scenes without their section.
class SceneSettings {
public:
    using Handler = std::function<bool(const Json* section, LoadContext& ctx, std::function<void()>& apply)>;
    static void addHandler(const std::string& section, Handler handler);
    static bool read(const Json* settings, LoadContext& ctx, std::vector<std::function<void()>>& applies);
};

class SceneLoader {
public:
    // Builds the objects of a scene document into `scene` (staged). False on error (ctx holds it);
    // the caller discards `roots`.
    static bool buildScene(const Json& doc, LoadContext& ctx, Scene& scene, std::vector<GameObject*>& roots,
                           std::vector<std::function<void()>>& settingsApply);
    // Builds one object node (possibly a template instance) under `parent`, staged.
    static GameObject* buildObject(const Json& node, LoadContext& ctx, Transform* parent, Scene* scene);
};

// Creates a live copy of a template: world position and rotation, under `parent` when given.
// Returns nullptr (and logs the error) when the template is missing or broken.
GameObject* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
// Keeps the template root's own pose, relative to `parent`.
GameObject* instantiate(const TemplateRef& t, Transform* parent = nullptr);

} // namespace rr
