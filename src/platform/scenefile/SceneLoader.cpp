/*
 * Turns scene and template JSON into staged objects. A node that names a template is first
 * expanded as plain JSON: the template's tree is copied and the instance's properties and
 * overrides are merged in. The result is then built depth first, with ids declared as objects
 * appear and references left to the LoadContext until the tree is complete. Templates are parsed
 * once and shared through a global index. A failed build still hands back what it staged, because
 * the caller has to discard it; instantiate() commits its object only after the references
 * resolved.
 */
#include "platform/scenefile/SceneLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateReset.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace rr {

namespace fs = std::filesystem;

Template::Template(std::string name, std::string file, std::unique_ptr<Json> root)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
// Defined here, where json.hpp makes Json a complete type; a unique_ptr cannot delete a type that
// is merely forward declared.
Template::~Template() = default;

// ---------------------------------------------------------------------------------------------
// Template index

namespace {
// The two maps are independent: files holds what the folder scan found, loaded holds parsed
// templates, and a template made from a string appears in loaded without a file. std::less<> lets
// find() take a string_view without building a string.
struct TemplateIndex {
    bool scanned = false;
    std::map<std::string, fs::path, std::less<>> files;
    std::map<std::string, TemplateRef, std::less<>> loaded;
};
TemplateIndex g_templates;

// Templates are shared by every scene of a run (pools keep instances of them); a new runtime
// indexes and reads them again, and forgets templates made from strings.
RR_RESET_ON_NEW_RUNTIME { Resources::clearCache(); }

void scanTemplates() {
    if (g_templates.scanned) return;
    // Set before the folder is looked at, so a missing folder is not searched again on each
    // lookup; clearCache() is what allows another scan.
    g_templates.scanned = true;
    const fs::path dir = Assets::root() / "templates";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    // The error_code overloads end the walk quietly on a file system error instead of throwing,
    // which leaves the names found up to then. Subfolders add nothing to a name: enemies/Bat.json
    // and bosses/Bat.json both claim "Bat", and the one met first keeps it.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string name = it->path().stem().string();
        if (g_templates.files.count(name))
            log::error("template name \"{}\" is used by two files: {} and {}", name, g_templates.files[name].string(),
                       it->path().string());
        else
            g_templates.files[name] = it->path();
    }
}

// A function-local static is built on first use, so a handler registered during static
// initialization finds the map ready. Being a std::map, it also fixes the order in which the
// handlers run: by section name.
std::map<std::string, SceneSettings::Handler>& settingsHandlers() {
    static std::map<std::string, SceneSettings::Handler> handlers;
    return handlers;
}
} // namespace

TemplateRef Resources::loadTemplate(std::string_view name) {
    scanTemplates();
    // Parsed templates are checked before files, so one made from a string hides a file of the
    // same name. A failed load is not remembered: the next request tries again and logs again.
    if (auto it = g_templates.loaded.find(name); it != g_templates.loaded.end()) return it->second;
    auto f = g_templates.files.find(name);
    if (f == g_templates.files.end()) {
        log::error("no template named \"{}\" in {}", name, (Assets::root() / "templates").string());
        return nullptr;
    }
    auto doc = std::make_unique<Json>();
    std::string error;
    if (!Assets::readJson(f->second, *doc, error)) {
        log::error("{}", error);
        return nullptr;
    }
    if (!doc->is_object()) {
        log::error("{}: /: a template is one object", f->second.string());
        return nullptr;
    }
    auto t = std::make_shared<const Template>(std::string(name), f->second.string(), std::move(doc));
    g_templates.loaded.emplace(std::string(name), t);
    return t;
}

// Answers from the index without parsing, so true does not promise that loadTemplate() will
// succeed; callers still have to check its result.
bool Resources::templateExists(std::string_view name) {
    scanTemplates();
    return g_templates.files.count(std::string(name)) > 0 || g_templates.loaded.count(std::string(name)) > 0;
}

// Sorted by name, because the index is an ordered map. Templates made from strings are not listed.
std::vector<std::string> Resources::templateNames() {
    scanTemplates();
    std::vector<std::string> out;
    for (const auto& [n, p] : g_templates.files) out.push_back(n);
    return out;
}

TemplateRef Resources::templateFromString(std::string_view name, std::string_view text, std::string& error) {
    auto doc = std::make_unique<Json>();
    if (!Assets::parseJson(text, name, *doc, error)) return nullptr;
    if (!doc->is_object()) {
        error = std::string(name) + ": /: a template is one object";
        return nullptr;
    }
    auto t = std::make_shared<const Template>(std::string(name), std::string(name), std::move(doc));
    // Replaces an earlier template of this name. Code that holds the old one keeps it alive
    // through its shared_ptr, but expansion looks templates up by name and so uses the new one
    // from here on.
    g_templates.loaded[std::string(name)] = t;
    return t;
}

// Also drops the scanned flag, so the next lookup walks the folder again. Templates still
// referenced elsewhere live on until their last reference goes.
void Resources::clearCache() { g_templates = TemplateIndex{}; }

bool FieldCodec<TemplateRef>::read(TemplateRef& out, const Json& j, LoadContext& ctx) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected a template name, got " + json::describe(j));
    const std::string name = j.get<std::string>();
    if (name.empty()) return true;
    // Asked first so that an unknown name and a file that is there but cannot be read give
    // different messages.
    if (!Resources::templateExists(name)) return ctx.fail("no template named \"" + name + "\"");
    out = Resources::loadTemplate(name);
    if (!out) return ctx.fail("template \"" + name + "\" could not be loaded");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Settings

void SceneSettings::addHandler(const std::string& section, Handler handler) {
    // Registering a section twice keeps the later handler.
    settingsHandlers()[section] = std::move(handler);
}

// Checks the section names, then lets the handlers read. What a handler wants changed is returned
// as a function in `applies` and not run here, so a load that fails later, or an inspection, can
// leave the live settings alone.
bool SceneSettings::read(const Json* settings, LoadContext& ctx, std::vector<std::function<void()>>& applies) {
    auto g = ctx.at("settings");
    if (settings && !settings->is_object()) return ctx.fail("expected an object of sections");
    if (settings)
        for (auto it = settings->begin(); it != settings->end(); ++it)
            if (!settingsHandlers().count(it.key()) && it.key() != "//")
                return ctx.fail("unknown settings section \"" + it.key() + "\"");
    // Handlers run for absent sections too, with a null pointer, which lets them fall back to
    // defaults. Otherwise a scene without a section could not be told apart from one that was
    // never read.
    for (auto& [name, handler] : settingsHandlers()) {
        const Json* section = settings ? json::find(*settings, name) : nullptr;
        auto gs = ctx.at(name);
        std::function<void()> apply;
        if (!handler(section, ctx, apply)) return false;
        if (apply) applies.push_back(std::move(apply));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Template expansion (at the JSON level, before anything is built)

namespace {

// Serves two counters: the instances nested within each other during a build, and the chain of
// templates whose root is itself an instance.
constexpr int kMaxTemplateDepth = 16;
// Objects below objects, counted through template instances. Building recurses once per level,
// so without a limit a deeply nested file would overflow the stack; the shipped files nest
// about ten levels deep.
constexpr int kMaxObjectDepth = 64;

const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys = {"id",       "name",      "tag",      "layer",      "active",
                                               "position", "rotation",  "scale",    "components", "children",
                                               "template", "overrides", "//",       "$scope",     "$outerId",
                                               "siblingIndex"};
    return keys;
}
// Narrower than the object keys: an override cannot set an id, swap the template or carry a
// sibling index. Those belong to the instance node itself.
const std::set<std::string>& overrideKeys() {
    static const std::set<std::string> keys = {"path",     "name",  "tag",        "layer",   "active", "position",
                                               "rotation", "scale", "components", "children", "//"};
    return keys;
}

// Finds the name a node will have before it is expanded, which is what override paths are matched
// against. An instance without a name of its own goes by the name in its template's root.
std::string nodeName(const Json& node) {
    if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    if (node.contains("template") && node["template"].is_string()) {
        if (TemplateRef t = Resources::loadTemplate(node["template"].get<std::string>()))
            if (t->root().contains("name") && t->root()["name"].is_string()) return t->root()["name"].get<std::string>();
    }
    return "GameObject";
}

// Merges component entries {type, enabled, fields} into `target` (an array): fields of an
// existing component of the same type are replaced one by one; other types are added.
bool mergeComponents(Json& target, const Json& overrides, LoadContext& ctx) {
    if (!overrides.is_array()) return ctx.fail("\"components\" must be an array");
    if (!target.is_array()) target = Json::array();
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        auto g = ctx.at(i);
        const Json& o = overrides[i];
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
            return ctx.fail("a component needs a \"type\"");
        Json* existing = nullptr;
        // The first entry of the type takes the change. Entries appended below count as well, so a
        // second override of a newly added type merges into it.
        for (auto& c : target)
            if (c.is_object() && c.value("type", "") == o["type"].get<std::string>()) {
                existing = &c;
                break;
            }
        if (!existing) {
            target.push_back(o);
            continue;
        }
        if (o.contains("enabled")) (*existing)["enabled"] = o["enabled"];
        if (o.contains("fields")) {
            if (!o["fields"].is_object()) return ctx.fail("\"fields\" must be an object");
            if (!existing->contains("fields") || !(*existing)["fields"].is_object()) (*existing)["fields"] = Json::object();
            // A field's value is replaced whole, not merged deeper: {"speed": 2, "hp": 5}
            // overridden with {"speed": 3} gives speed 3 and hp 5, while an array or object value
            // is swapped entirely.
            for (auto it = o["fields"].begin(); it != o["fields"].end(); ++it) (*existing)["fields"][it.key()] = it.value();
        }
    }
    return true;
}

// Lays the properties of `src` over `target`. Plain values replace, components merge by type, and
// children are appended after those already there. The id is left out on purpose of scope:
// expandInstance() handles it apart, since it belongs to the enclosing file.
bool applyProps(Json& target, const Json& src, LoadContext& ctx) {
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale", "siblingIndex"})
        if (src.contains(key)) target[key] = src[key];
    if (src.contains("components")) {
        auto g = ctx.at("components");
        if (!target.contains("components")) target["components"] = Json::array();
        if (!mergeComponents(target["components"], src["components"], ctx)) return false;
    }
    if (src.contains("children")) {
        auto g = ctx.at("children");
        if (!src["children"].is_array()) return ctx.fail("\"children\" must be an array");
        if (!target.contains("children")) target["children"] = Json::array();
        for (const auto& c : src["children"]) target["children"].push_back(c);
    }
    return true;
}

// Applies one override entry at `path` (names separated by '/') below `node`.
bool applyOverride(Json& node, std::string_view path, const Json& ov, LoadContext& ctx) {
    // An empty path means this node. If the node is an instance not yet expanded, the properties
    // land on the instance entry and take effect when it is expanded in its turn.
    if (path.empty()) return applyProps(node, ov, ctx);
    if (node.contains("template")) {
        // The path continues inside a nested template instance: hand the rest to it.
        Json forwarded = ov;
        forwarded["path"] = std::string(path);
        if (!node.contains("overrides")) node["overrides"] = Json::array();
        // Appended last, so it is applied after the overrides the inner template wrote for this
        // instance and wins over them.
        node["overrides"].push_back(forwarded);
        return true;
    }
    const auto slash = path.find('/');
    // One name is taken off per call: "Body/Arm" looks for child "Body" with "Arm" left over, then
    // for "Arm" with nothing left, where the properties are applied. Among children of equal name
    // the first is used.
    const std::string head(path.substr(0, slash));
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (node.contains("children") && node["children"].is_array())
        for (auto& child : node["children"])
            if (child.is_object() && nodeName(child) == head) return applyOverride(child, rest, ov, ctx);
    return ctx.fail("override path: no child named \"" + head + "\"");
}

// Turns a template-instance node into the template's tree with the instance's changes applied.
bool expandInstance(const Json& node, LoadContext& ctx, Json& out) {
    if (!node["template"].is_string()) return ctx.fail("\"template\" must be a template name");
    const std::string name = node["template"].get<std::string>();
    TemplateRef t;
    {
        auto g = ctx.at("template");
        if (!Resources::templateExists(name)) return ctx.fail("no template named \"" + name + "\"");
        t = Resources::loadTemplate(name);
        if (!t) return ctx.fail("template \"" + name + "\" could not be loaded");
    }
    // The template root keeps its own id, private to the instance; the instance's "id" names it
    // in the enclosing file.
    out = t->root();
    if (out.contains("template")) {
        // A template made from another template (a variant): expand the inner one first.
        static thread_local int depth = 0;
        // This recursion happens inside one expansion and never passes through BuildState, so it
        // needs a counter of its own. A template that names itself as its base stops here.
        if (++depth > kMaxTemplateDepth) {
            --depth;
            return ctx.fail("templates nest too deep (a template includes itself?)");
        }
        Json inner;
        const bool ok = expandInstance(Json(out), ctx, inner);
        --depth;
        if (!ok) return false;
        out = std::move(inner);
        // The inner call stored the id of this template's own root here. Left in place, it would
        // be declared in the enclosing file's scope, where just the id given by the instance
        // belongs.
        out.erase("$outerId");
    }
    // The instance's own properties go in before its overrides. An override may therefore reach a
    // child the instance has just added, and one with an empty path beats a property written
    // directly on the instance.
    if (!applyProps(out, node, ctx)) return false;
    if (node.contains("overrides")) {
        auto g = ctx.at("overrides");
        const Json& ovs = node["overrides"];
        if (!ovs.is_array()) return ctx.fail("\"overrides\" must be an array");
        for (std::size_t i = 0; i < ovs.size(); ++i) {
            auto gi = ctx.at(i);
            const Json& ov = ovs[i];
            if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string())
                return ctx.fail("an override needs a \"path\" of child names");
            for (auto it = ov.begin(); it != ov.end(); ++it)
                if (!overrideKeys().count(it.key())) return ctx.fail("unknown override key \"" + it.key() + "\"");
            if (!applyOverride(out, ov["path"].get<std::string>(), ov, ctx)) return false;
        }
    }
    // These marks carry the expansion over to buildNode(): $scope opens a private id scope,
    // $outerId is declared in the enclosing one, and $template becomes the object's templateName.
    // For a template based on another, the outer name overwrites the inner one.
    out["$scope"] = true;
    if (node.contains("id")) out["$outerId"] = node["id"];
    out["$template"] = name;
    return true;
}

struct BuildState {
    int depth = 0;       // template instances being expanded
    int objectDepth = 0; // objects being built
    GameObject* root = nullptr; // the first object staged, which holds all the others
};

GameObject* build(const Json& nodeIn, LoadContext& ctx, Transform* parent, Scene* scene, BuildState& st);

// A key that is absent leaves that part of the transform as it is. The values are local ones,
// relative to the parent. A scale may be three values or a single number for a uniform scale.
bool readPose(const Json& node, LoadContext& ctx, Transform& t) {
    if (const Json* p = json::find(node, "position")) {
        auto g = ctx.at("position");
        Vec3 v;
        if (!FieldCodec<Vec3>::read(v, *p, ctx)) return false;
        t.setLocalPosition(v);
    }
    if (const Json* r = json::find(node, "rotation")) {
        auto g = ctx.at("rotation");
        Quat q;
        if (!FieldCodec<Quat>::read(q, *r, ctx)) return false;
        t.setLocalRotation(q);
    }
    if (const Json* s = json::find(node, "scale")) {
        auto g = ctx.at("scale");
        if (s->is_number()) {
            float uniform = 1;
            if (!FieldCodec<float>::read(uniform, *s, ctx)) return false;
            t.setLocalScale(Vec3(uniform));
        } else {
            Vec3 v;
            if (!FieldCodec<Vec3>::read(v, *s, ctx)) return false;
            t.setLocalScale(v);
        }
    }
    return true;
}

bool readComponents(const Json& list, LoadContext& ctx, GameObject& go) {
    if (!list.is_array()) return ctx.fail("\"components\" must be an array");
    // A collecting load files a fault and skips the component (or field) it was in.
    auto skip = [&ctx](const std::string& message) {
        ctx.fail(message);
        return ctx.recover();
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto g = ctx.at(i);
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            if (!skip("a component needs a \"type\"")) return false;
            continue;
        }
        std::string badKey;
        // The loop ends at the first unknown key, so one fault is reported per component entry.
        for (auto it = c.begin(); it != c.end() && badKey.empty(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" && it.key() != "//") badKey = it.key();
        if (!badKey.empty()) {
            if (!skip("unknown component key \"" + badKey + "\" (fields go under \"fields\")")) return false;
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(type);
        if (!info || !info->isComponent) {
            auto gt = ctx.at("type");
            if (!skip("unknown component type \"" + type + "\"")) return false;
            continue;
        }
        if (!info->create) {
            if (!skip("component type \"" + type + "\" is abstract")) return false;
            continue;
        }
        // Attached before its settings are read, so in a collecting load a component with bad
        // fields stays on the object with the fields that could be read.
        Component* comp = go.addComponentRaw(info->create(), info->hookMask);
        if (c.contains("enabled")) {
            auto ge = ctx.at("enabled");
            bool e = true;
            if (FieldCodec<bool>::read(e, c["enabled"], ctx)) comp->setEnabled(e);
            else if (!ctx.recover()) return false;
        }
        if (c.contains("fields")) {
            auto gf = ctx.at("fields");
            const Json& fields = c["fields"];
            if (!fields.is_object()) {
                if (!skip("\"fields\" must be an object")) return false;
                continue;
            }
            // Field readers work on an untyped pointer to the concrete type; fromComponent makes
            // the conversion from the Component base, which may sit at another address.
            void* self = info->fromComponent(comp);
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                auto gk = ctx.at(it.key());
                if (it.key() == "//") continue;
                const FieldInfo* f = info->findField(it.key());
                if (!f) {
                    if (!skip(type + " has no field \"" + it.key() + "\"")) return false;
                    continue;
                }
                // recover() is reached after a failed read alone. Ordinary loads stop there; a
                // collecting load files the fault and reads the next field.
                if (!f->read(self, it.value(), ctx) && !ctx.recover()) return false;
            }
        }
    }
    return true;
}

GameObject* buildNode(const Json& nodeIn, LoadContext& ctx, Transform* parent, Scene* scene, BuildState& st);

// Guards one object before and after buildNode(). The limits are checked first so that nothing is
// staged for a node that breaks them, and the counters are put back afterwards. An exception skips
// that, which does no harm because buildObject() makes a new BuildState for each call.
GameObject* build(const Json& nodeIn, LoadContext& ctx, Transform* parent, Scene* scene, BuildState& st) {
    if (!nodeIn.is_object()) {
        ctx.fail("an object must be a JSON object");
        return nullptr;
    }
    // Tested before the increment: 64 nested levels are built and the 65th is refused.
    if (st.objectDepth >= kMaxObjectDepth) {
        ctx.fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        return nullptr;
    }
    if (!ctx.countObject()) return nullptr;
    // Restored below, so the depth counts instances inside one another and not instances side by
    // side: twenty sibling instances each reach depth 1.
    const int templateDepth = st.depth;
    ++st.objectDepth;
    GameObject* go = buildNode(nodeIn, ctx, parent, scene, st);
    if (ctx.failed()) ctx.noteObject(go ? go->name : nodeName(nodeIn));
    --st.objectDepth;
    st.depth = templateDepth;
    return go;
}

// Expands, stages and fills one object, then its children. Null means that it failed before an
// object was staged. After that point failures return the object with the error left in ctx, so
// callers must check ctx and not the pointer.
GameObject* buildNode(const Json& nodeIn, LoadContext& ctx, Transform* parent, Scene* scene, BuildState& st) {
    Json expanded;
    const Json* node = &nodeIn;
    if (nodeIn.contains("template")) {
        if (++st.depth > kMaxTemplateDepth) {
            ctx.fail("templates nest too deep (a template includes itself?)");
            return nullptr;
        }
        // An instance that cannot be expanded is named in problems as the file calls it.
        const Json* given = json::find(nodeIn, "name");
        auto named = ctx.object(given && given->is_string() ? given->get<std::string>() : "(instance)");
        if (!expandInstance(nodeIn, ctx, expanded)) return nullptr;
        node = &expanded;
    }
    // Checked after expansion, so the keys of the template's root are covered as well.
    for (auto it = node->begin(); it != node->end(); ++it)
        if (!objectKeys().count(it.key()) && it.key() != "$template") {
            ctx.fail("unknown object key \"" + it.key() + "\"");
            return nullptr;
        }

    IdScope* outer = ctx.scope();
    const bool newScope = node->contains("$scope");
    if (newScope) ctx.setScope(ctx.newScope(outer));
    // Puts the enclosing scope back on each way out, early returns and exceptions included.
    // Without it, the siblings that follow an instance would declare their ids in its private
    // scope.
    struct ScopeRestore {
        LoadContext& c;
        IdScope* s;
        ~ScopeRestore() { c.setScope(s); }
    } restore{ctx, outer};

    std::string name = "GameObject";
    if (const Json* n = json::find(*node, "name")) {
        auto g = ctx.at("name");
        if (!FieldCodec<std::string>::read(name, *n, ctx)) return nullptr;
    }
    GameObject* go = Runtime::get().createStagedObject(name, parent, scene);
    // Kept so that an exception further down still leaves the caller something to discard.
    if (!st.root) st.root = go;
    auto objectName = ctx.object(name);
    if (const Json* t = json::find(*node, "$template"); t && t->is_string()) go->templateName = t->get<std::string>();

    auto declare = [&](const Json* idJson, IdScope* scope, const char* key) {
        if (!idJson) return true;
        auto g = ctx.at(key);
        if (!idJson->is_string() || idJson->get<std::string>().empty()) return ctx.fail("an id must be a non-empty string");
        const std::string id = idJson->get<std::string>();
        // A reference is split at its first '/', so an id containing one could never be found.
        if (id.find('/') != std::string::npos) return ctx.fail("an id may not contain '/'");
        // Uniqueness holds within one scope. Two instances of a template can both declare "door",
        // and inside each of them "#door" means its own object.
        if (scope->ids.count(id)) return ctx.fail("id \"" + id + "\" is declared twice");
        scope->ids[id] = go;
        return true;
    };
    // An instance with id "boss" whose template root has id "body" is entered twice for the same
    // object: "boss" in the enclosing scope and "body" in the private one. A scene can then write
    // "#boss" but not "#body". For a plain object the two scopes are the same and just the second
    // call finds an id.
    if (!declare(json::find(*node, "$outerId"), outer, "id")) return go;
    if (!declare(json::find(*node, "id"), ctx.scope(), "id")) return go;

    if (const Json* t = json::find(*node, "tag")) {
        auto g = ctx.at("tag");
        if (!FieldCodec<std::string>::read(go->tag, *t, ctx)) return go;
        if (!Layers::tagExists(go->tag)) {
            ctx.fail("unknown tag \"" + go->tag + "\" (tags are listed in assets/project.json)");
            return go;
        }
    }
    if (const Json* l = json::find(*node, "layer")) {
        auto g = ctx.at("layer");
        if (l->is_number()) {
            int layer = -1;
            // The conversion is tested along with the range, so a number that does not convert to
            // an int is refused like 32 or -1.
            if (!json::toInt(*l, layer) || layer < 0 || layer > 31) {
                ctx.fail("a layer is 0..31");
                return go;
            }
            go->layer = layer;
        } else if (l->is_string()) {
            go->layer = Layers::nameToLayer(l->get<std::string>());
            if (go->layer < 0) {
                ctx.fail("unknown layer \"" + l->get<std::string>() + "\"");
                return go;
            }
        } else {
            ctx.fail("a layer is a name or a number");
            return go;
        }
    }
    if (const Json* a = json::find(*node, "active")) {
        auto g = ctx.at("active");
        bool active = true;
        if (!FieldCodec<bool>::read(active, *a, ctx)) return go;
        go->setActive(active);
    }
    if (!readPose(*node, ctx, *go->transform())) return go;
    if (const Json* si = json::find(*node, "siblingIndex")) {
        // Places the object among its siblings (a holder that must be a part's first child).
        auto g = ctx.at("siblingIndex");
        int index = 0;
        if (!FieldCodec<int>::read(index, *si, ctx)) return go;
        // Siblings are built in file order, so those listed later do not exist yet when the index
        // is applied.
        go->transform()->setSiblingIndex(index);
    }
    if (const Json* comps = json::find(*node, "components")) {
        auto g = ctx.at("components");
        if (!readComponents(*comps, ctx, *go)) return go;
    }
    if (const Json* kids = json::find(*node, "children")) {
        auto g = ctx.at("children");
        if (!kids->is_array()) {
            ctx.fail("\"children\" must be an array");
            return go;
        }
        for (std::size_t i = 0; i < kids->size(); ++i) {
            auto gi = ctx.at(i);
            build((*kids)[i], ctx, go->transform(), scene, st);
            // An ordinary load unwinds at the first bad child. A collecting load files the fault
            // and builds the next child, so one broken branch does not hide problems in the
            // others.
            if (!ctx.recover()) return go;
        }
    }
    return go;
}

} // namespace

// Builds one root and everything below it. References are only queued: the caller has to run
// resolveFixups() afterwards, and must discard the returned object if ctx failed.
GameObject* SceneLoader::buildObject(const Json& node, LoadContext& ctx, Transform* parent, Scene* scene) {
    BuildState st;
    // A scope set by the caller is kept, which is how the roots of a scene come to share their
    // ids. A single template build arrives without one and gets its own here.
    if (!ctx.scope()) ctx.setScope(ctx.newScope(nullptr));
    try {
        return build(node, ctx, parent, scene, st);
    } catch (const nlohmann::json::exception& e) {
        // A JSON access the checks above missed: an error of this file, never an abort. The
        // root staged so far goes back to the caller, which discards it with the failed load.
        ctx.fail(std::string("malformed object (") + e.what() + ")");
        return st.root;
    }
}

// Reads the settings, then the root objects, then resolves references. On false, `roots` may still
// hold staged objects, and the caller is the one who discards them.
bool SceneLoader::buildScene(const Json& doc, LoadContext& ctx, Scene& scene, std::vector<GameObject*>& roots,
                             std::vector<std::function<void()>>& settingsApply) {
    if (!doc.is_object()) return ctx.fail("a scene file is an object with \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings" && it.key() != "//")
            return ctx.fail("unknown scene key \"" + it.key() + "\"");
    if (!SceneSettings::read(json::find(doc, "settings"), ctx, settingsApply) && !ctx.recover()) return false;
    const Json* objects = json::find(doc, "objects");
    if (!objects) return true;
    auto g = ctx.at("objects");
    if (!objects->is_array()) return ctx.fail("\"objects\" must be an array");
    // One scope for the whole file lets any root name any other by id, whichever comes first.
    ctx.setScope(ctx.newScope(nullptr));
    for (std::size_t i = 0; i < objects->size(); ++i) {
        auto gi = ctx.at(i);
        GameObject* go = buildObject((*objects)[i], ctx, nullptr, &scene);
        // Added before the error check, so a root that failed halfway is discarded along with the
        // others.
        if (go) roots.push_back(go);
        if (!ctx.recover()) return false;
    }
    // Must come last: a reference may point to an object further down the file.
    return ctx.resolveFixups();
}

namespace {
// Builds a template instance under `parent` with no hook run yet; null (logged) when it fails.
GameObject* buildInstance(const TemplateRef& t, Transform* parent) {
    if (!t) {
        log::error("instantiate: the template is missing");
        return nullptr;
    }
    LoadContext ctx(t->file());
    // A small instance node sends the template through the same expansion as one in a scene file,
    // which gives it a private scope and its templateName. The template is therefore found again
    // by name, not taken from `t`.
    Json node = {{"template", t->name()}};
    GameObject* go = SceneLoader::buildObject(node, ctx, parent, nullptr);
    // Skipped after a failed build, whose objects are about to be discarded anyway. A reference
    // that does not resolve fails the instance just as a build error does.
    if (!ctx.failed()) ctx.resolveFixups();
    if (ctx.failed()) {
        log::error("{}", ctx.error());
        // Discarding the root takes the partly built tree with it before any hook has run.
        if (go) Runtime::get().discardStaged(go);
        return nullptr;
    }
    return go;
}
} // namespace

// Keeps the pose written in the template. Null comes back when the build failed, and the reason is
// already logged.
GameObject* instantiate(const TemplateRef& t, Transform* parent) {
    GameObject* go = buildInstance(t, parent);
    if (go) Runtime::get().commitStaged(go);
    return go;
}

GameObject* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject* go = buildInstance(t, parent);
    if (!go) return nullptr;
    // Set while the object is still staged, so hooks that run on commit see this pose and not the
    // one from the template.
    go->transform()->setPositionAndRotation(position, rotation);
    Runtime::get().commitStaged(go);
    return go;
}

} // namespace rr
