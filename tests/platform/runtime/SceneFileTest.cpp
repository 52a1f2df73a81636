// Scene files: fields, references, templates with overrides, events, and error reports.

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/scenefile/SceneEvent.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/scenefile/TypeRegistry.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace rr {
namespace {

using test::RuntimeFixture;
using ::testing::HasSubstr;

// Loads scenes, templates and data assets from JSON and checks the objects that result. The
// registration blocks tie JSON names to members of Probe, Stage, Kind and KindUser; the loader
// uses them to fill fields, and it resolves "#id" references once the objects exist. Loading from
// a string takes effect at once, while loading from the build list waits for the end of the frame.
// A failed load returns false, leaves its message in lastError and the log, and keeps the current
// scene. Tests that need files build a temporary asset root and set it before use.
enum class Mood { Calm = 0, Angry = 2 };

struct Stage {
    // Lets the tests cover a reference nested in a list of records, which must be resolved just
    // like one held directly by a component.
    Ref<Transform> point;
    bool hidden = false;
    std::vector<int> counts;
};

class Probe : public Component {
public:
    int number = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    Mood mood = Mood::Calm;
    Ref<Transform> target;
    Ref<Probe> buddy;
    std::vector<Stage> stages;
    std::map<int, bool> owned;
    LayerMask mask;
    SceneEvent onPoke;
    // Starts at -1, a value no scene here gives to number, so "awake never ran" can be told from
    // "awake ran with the default 0".
    int awakeNumber = -1; // what `number` was when awake() ran
    int pokes = 0;
    void awake() override { awakeNumber = number; }
    // Adds its argument instead of setting a flag, so the test can see that the number written in
    // the event arrived.
    void Poke(int by) { pokes += by; }
};

// The strings are the spellings a scene file may use. A name that is not listed, such as "Happy",
// is a load error.
RR_REGISTER_ENUM(Mood, {{"Calm", 0}, {"Angry", 2}});
// The quoted names are the JSON keys. A key left out of the file keeps the member's default, as
// hidden does for the first stage in the test below.
RR_REGISTER_RECORD(Stage, t) {
    t.field("point", &Stage::point);
    t.field("hidden", &Stage::hidden);
    t.field("counts", &Stage::counts);
}
RR_REGISTER_COMPONENT(Probe, t) {
    t.field("number", &Probe::number);
    t.field("speed", &Probe::speed);
    t.field("flag", &Probe::flag);
    t.field("label", &Probe::label);
    t.field("offset", &Probe::offset);
    t.field("tint", &Probe::tint);
    t.field("mood", &Probe::mood);
    t.field("target", &Probe::target);
    t.field("buddy", &Probe::buddy);
    t.field("stages", &Probe::stages);
    t.field("owned", &Probe::owned);
    t.field("mask", &Probe::mask);
    t.field("onPoke", &Probe::onPoke);
    // Actions are registered apart from fields: this is the name an event entry gives in "call",
    // and its "arg" becomes the parameter.
    t.action("Poke", &Probe::Poke);
}

struct Kind {
    std::string Name;
    int Point = 0;
};
RR_REGISTER_RECORD(Kind, t) {
    t.field("Name", &Kind::Name);
    t.field("Point", &Kind::Point);
}
class KindUser : public Component {
public:
    // An element may be a string, which names a shared asset file, or an object, which defines a
    // value in place.
    std::vector<Asset<Kind>> kinds;
    Ref<Probe> earlier; // read before "kinds" (fields are read in key order)
};
RR_REGISTER_COMPONENT(KindUser, t) {
    t.field("kinds", &KindUser::kinds);
    t.field("earlier", &KindUser::earlier);
}

class SceneFileTest : public RuntimeFixture {
protected:
    // Returns null both when no active object has the name and when the object has no Probe, so
    // callers assert the result before using it.
    Probe* probe(const std::string& name) {
        GameObject* go = runtime->find(name);
        return go ? go->getComponent<Probe>() : nullptr;
    }
};

TEST_F(SceneFileTest, FieldsReferencesAndHierarchyLoad) {
    const char* scene = R"({
      "objects": [
        {"id": "wp", "name": "Waypoints", "children": [
            {"name": "W0", "position": [0, 0, 0]},
            {"name": "W1", "position": [0, 0, 10], "rotation": [0, 90, 0]}
        ]},
        {"id": "a", "name": "A", "tag": "Player", "layer": "Ground", "components": [
          {"type": "Probe", "fields": {
            "number": 7, "speed": 2.5, "flag": true, "label": "hi", "offset": [1, 2, 3],
            "tint": "#FF8000", "mood": "Angry", "target": "#wp/W1", "buddy": "#b",
            "stages": [{"point": "#wp/W0", "counts": [1, 2]}, {"point": "#wp/W1", "hidden": true}],
            "owned": {"0": true, "5": false}, "mask": ["Ground", "Wall"],
            "onPoke": [{"target": "#b", "component": "Probe", "call": "Poke", "arg": 3},
                       {"target": "#wp", "call": "SetActive", "arg": false}]
          }}
        ]},
        {"id": "b", "name": "B", "active": true, "components": [{"type": "Probe", "enabled": false}]}
      ]
    })";
    // The scene covers one example of the supported field kinds. A refers to B, which comes later
    // in the file, so references cannot be resolved while objects are still being read.
    ASSERT_TRUE(SceneManager::loadFromString(scene, "fixture.json")) << SceneManager::lastError();
    Probe* a = probe("A");
    Probe* b = probe("B");
    ASSERT_TRUE(a && b);
    // If awake ran as soon as the component was added, this would read 0.
    EXPECT_EQ(a->awakeNumber, 7) << "fields are set before awake runs";
    EXPECT_EQ(a->gameObject()->tag, "Player");
    EXPECT_EQ(a->gameObject()->layer, Layers::nameToLayer("Ground"));
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->offset, Vec3(1, 2, 3));
    // The green part of "#FF8000" is hex 80, or 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(a->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(a->mood, Mood::Angry);
    // "#wp/W1" is an id followed by a child path: start at the object with id "wp", then go to its
    // child named W1.
    EXPECT_EQ(a->target->gameObject()->name, "W1");
    // The same "#b" form yields a component here because the field is a Ref<Probe>; the field's
    // type decides what is taken from the named object.
    EXPECT_EQ(a->buddy.get(), b);
    ASSERT_EQ(a->stages.size(), 2u);
    EXPECT_EQ(a->stages[0].point->gameObject()->name, "W0");
    EXPECT_EQ(a->stages[0].counts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(a->stages[1].hidden);
    // JSON object keys are text, so "0" and "5" have to be converted to the map's integer keys.
    EXPECT_EQ(a->owned, (std::map<int, bool>{{0, true}, {5, false}}));
    EXPECT_TRUE(a->mask.contains(Layers::nameToLayer("Wall")));
    // The mask must hold only the layers listed. A mask that matched everything would pass the
    // check above but fail here.
    EXPECT_FALSE(a->mask.contains(0));
    EXPECT_FALSE(b->enabled());
    // W1 is turned 90 degrees about the y axis, which swings its forward direction from +z to +x.
    // The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(a->target->forward().x, 1.0f, 1e-5f);

    // Runs both entries of the event: Poke(3) on B, which works although B's component is
    // disabled, and SetActive(false) on Waypoints, which find then no longer returns.
    a->onPoke.invoke();
    EXPECT_EQ(b->pokes, 3);
    EXPECT_FALSE(runtime->find("Waypoints"));
}

TEST_F(SceneFileTest, TemplatesInstantiateWithOverridesAndPrivateIds) {
    std::string err;
    // Stores the template under the name "Walker" without building any object. Scenes and
    // instantiate refer to it by that name afterwards.
    ASSERT_TRUE(Resources::templateFromString("Walker", R"({
        "name": "Walker", "components": [{"type": "Probe", "fields": {"number": 1, "buddy": "#self"}}],
        "id": "self",
        "children": [
          {"name": "Root", "id": "root", "components": [{"type": "Probe", "fields": {"target": "#root"}}],
           "children": [{"name": "Lock"}]}
        ]})", err)) << err;
    const char* scene = R"({
      "objects": [
        {"id": "goal", "name": "Goal"},
        {"id": "w1", "template": "Walker", "name": "W1", "position": [1, 0, 0],
         "components": [{"type": "Probe", "fields": {"number": 5}}],
         "overrides": [{"path": "Root", "components": [{"type": "Probe", "fields": {"label": "r", "buddy": "#w2"}}]},
                       {"path": "Root/Lock", "active": false}]},
        {"id": "w2", "template": "Walker", "name": "W2"}
      ]
    })";
    // W1 changes fields at two levels: "components" applies to the instance's root, while
    // "overrides" reaches descendants by a path relative to it. W2 has no changes and shows that
    // the template itself was not altered.
    ASSERT_TRUE(SceneManager::loadFromString(scene, "templates.json")) << SceneManager::lastError();
    Probe* w1 = probe("W1");
    Probe* w2 = probe("W2");
    ASSERT_TRUE(w1 && w2);
    // The override names only number, so the template's buddy field must survive on the same
    // component; the checks below rely on that merge.
    EXPECT_EQ(w1->number, 5);
    EXPECT_EQ(w2->number, 1);
    EXPECT_EQ(w1->buddy.get(), w1) << "#self inside the template names its own instance";
    EXPECT_EQ(w2->buddy.get(), w2);
    Probe* root1 = w1->transform()->find("Root")->gameObject()->getComponent<Probe>();
    EXPECT_EQ(root1->label, "r");
    // "#root" is an id of the template, and it still resolves there although the scene changed
    // other fields of the same component.
    EXPECT_EQ(root1->target.get(), root1->transform());
    EXPECT_EQ(root1->buddy.get(), w2) << "an override can name the scene's objects";
    // The path lookup on a transform also returns inactive children, unlike runtime->find. Without
    // that, this line would dereference null.
    EXPECT_FALSE(w1->transform()->find("Root/Lock")->gameObject()->activeSelf());
    EXPECT_TRUE(w2->transform()->find("Root/Lock")->gameObject()->activeSelf());

    // Children added by an override can take a place among the template's own children.
    ASSERT_TRUE(SceneManager::loadFromString(R"({"objects": [{"template": "Walker", "name": "W4", "overrides": [
        {"path": "Root", "children": [{"name": "First", "siblingIndex": 0}]}]}]})", "sibling.json"))
        << SceneManager::lastError();
    // The template's Root has one child, Lock. Index 0 puts the added First ahead of it, so the
    // order is First, Lock; appended at the end it would be Lock, First.
    Transform* root4 = runtime->find("W4")->transform()->find("Root");
    ASSERT_EQ(root4->childCount(), 2);
    EXPECT_EQ(root4->getChild(0)->gameObject()->name, "First");
    EXPECT_EQ(root4->getChild(1)->gameObject()->name, "Lock");

    // A variant: a template made from another template, with changes of its own.
    ASSERT_TRUE(Resources::templateFromString("BigWalker", R"({"template": "Walker", "name": "Big", "scale": 2,
        "components": [{"type": "Probe", "fields": {"number": 9}}]})", err)) << err;
    // The variant applies its changes on top of Walker: number goes from 1 to 9 and the name
    // becomes "Big", while buddy and the children come from the inner template.
    GameObject* big = instantiate(Resources::loadTemplate("BigWalker"), Vec3(0), math::identity());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->name, "Big");
    EXPECT_EQ(big->getComponent<Probe>()->number, 9);
    EXPECT_EQ(big->getComponent<Probe>()->buddy.get(), big->getComponent<Probe>()) << "the inner template's ids still resolve";
    EXPECT_NE(big->transform()->find("Root/Lock"), nullptr) << "the inner template's children are built";

    // Run-time instantiation: world pose, hooks at once.
    GameObject* w3 = instantiate(Resources::loadTemplate("Walker"), Vec3(0, 0, 5), math::identity());
    ASSERT_NE(w3, nullptr);
    // Instantiation follows the same order as scene loading: the template's number 1 is in place
    // before awake, and awake has run by the time the call returns.
    EXPECT_EQ(w3->getComponent<Probe>()->awakeNumber, 1);
    EXPECT_EQ(w3->transform()->position(), Vec3(0, 0, 5));
}

TEST_F(SceneFileTest, ErrorsNameTheFileAndJsonPathAndLoadNothing) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The expected text is matched as a substring, so some cases leave out the file name. Errors
    // in content give the JSON path to the faulty value, with array positions counted from 0. Text
    // that does not parse has no such path and gives a line and column instead: the doubled comma
    // is on the third line.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"number": "seven"}}]}]})",
         "bad.json: /objects/0/components/0/fields/number: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbr": 1}}]}]})",
         "/objects/0/components/0/fields/numbr: Probe has no field \"numbr\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "#ghost"}}]}]})",
         "/objects/0/components/0/fields/target: no object with id \"ghost\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "tag": "NoSuchTag"}]}]})",
         "/objects/0/children/0/tag: unknown tag"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"stages": [{"point": 3}]}}]}]})",
         "/objects/0/components/0/fields/stages/0/point: expected a reference"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Happy"}}]}]})",
         "\"Happy\" is not a Mood"},
        {R"({"objects": [{"template": "Missing"}]})", "/objects/0/template: no template named \"Missing\""},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "unknown object key \"positon\""},
        {"{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}", "bad.json: line 3, column"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same known scene, so a failure in one cannot affect the checks
        // of the next.
        runtime->resetActiveScene("before", -1);
        runtime->createObject("Keeper");
        LogCapture logs;
        EXPECT_FALSE(SceneManager::loadFromString(c.json, "bad.json")) << c.json;
        EXPECT_THAT(SceneManager::lastError(), HasSubstr(c.expected)) << c.json;
        // The message must reach the log as well as lastError.
        EXPECT_TRUE(logs.contains(c.expected, LogLevel::Error));
        EXPECT_NE(runtime->find("Keeper"), nullptr) << "a broken scene leaves the current one in place";
        // In the tag case A itself is valid and only its child B is wrong, yet A must not appear
        // either.
        EXPECT_EQ(runtime->find("A"), nullptr) << "nothing of a broken scene is half-loaded";
        EXPECT_EQ(runtime->activeScene().name(), "before");
    }
}

TEST_F(SceneFileTest, BuildListLoadsByNameIndexAndIgnoresCase) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "rr-build-list";
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    for (int n : {1, 2, 10}) {
        // The raw string is split around the number, so for n = 2 the file holds one object named
        // "Marker 2". That marker shows later which scene is loaded.
        std::ofstream(dir / "levels" / ("Level " + std::to_string(n) + ".json"))
            << R"({"objects": [{"name": "Marker )" << n << R"("}]})";
    }
    std::ofstream(dir / "levels" / "notes.json") << "{}";
    // The root has to be set before the scan, which looks for the scenes beneath it.
    Assets::setRoot(dir);
    SceneManager::scanBuildList();
    // notes.json lies in the same folder but must not be counted.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    // Sorted as text, "Level 10" would come before "Level 2" and get index 1. By number the order
    // is 1, 2, 10, so it gets 2.
    EXPECT_EQ(SceneManager::buildIndexOf("Level 10"), 2) << "ordered by number, not by text";
    EXPECT_EQ(SceneManager::buildIndexOf("LEVEL 2"), 1);

    // True means only that the request was accepted. The current scene stays in place until the
    // frame has run.
    EXPECT_TRUE(SceneManager::loadScene("LEVEL 2"));
    EXPECT_EQ(runtime->find("Marker 2"), nullptr) << "the load happens at the end of the frame";
    frames(1);
    EXPECT_NE(runtime->find("Marker 2"), nullptr);
    EXPECT_EQ(runtime->activeScene().buildIndex(), 1);

    // Index 2 is Level 10 in the order above. The returned object can be polled across frames and
    // reports completion once the load has been carried out.
    AsyncLoad op = SceneManager::loadSceneAsync(2);
    EXPECT_FALSE(op.isDone());
    frames(1);
    EXPECT_TRUE(op.isDone() && op.succeeded());
    EXPECT_NE(runtime->find("Marker 10"), nullptr);
    // The new scene replaces the old one, so the previous marker is gone.
    EXPECT_EQ(runtime->find("Marker 2"), nullptr);

    SceneManager::reloadActiveScene();
    frames(1);
    EXPECT_NE(runtime->find("Marker 10"), nullptr);

    LogCapture logs;
    // Unlike a valid request, a bad name is refused at once, with no frame needed to find out.
    // Names that try to climb out of the folder with ".." are refused too.
    EXPECT_FALSE(SceneManager::loadScene("Level 99"));
    EXPECT_FALSE(SceneManager::loadScene("../levels/Level 1"));
    EXPECT_FALSE(SceneManager::loadFileNow("../../etc/passwd"));
    EXPECT_TRUE(logs.contains("\"Level 99\" in the build list"));
    fs::remove_all(dir);
}

} // namespace
} // namespace rr

namespace rr {
namespace {

// Asset files are found by type and name: data/Kind/Skeleton.json is the Kind asset called
// "Skeleton". The test checks sharing between two users of that name, values given in place, and
// the position reported when either form is wrong.
TEST_F(SceneFileTest, DataAssetsAreSharedByNameOrGivenInline) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "rr-data-assets";
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "Kind");
    std::ofstream(dir / "data" / "Kind" / "Skeleton.json") << R"({"Name": "Skeleton", "Point": 5})";
    Assets::setRoot(dir);
    // An inline asset read before a reference of the same object is resolved must not resolve it
    // early (the referenced component comes later in the list).
    const char* scene = R"({"objects": [
        {"id": "a", "name": "A", "components": [
            {"type": "KindUser", "fields": {"kinds": ["Skeleton", {"Name": "Inline", "Point": 2}], "earlier": "#a"}},
            {"type": "Probe"}]},
        {"name": "B", "components": [{"type": "KindUser", "fields": {"kinds": ["Skeleton"]}}]}
    ]})";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "assets.json")) << SceneManager::lastError();
    auto* a = runtime->find("A")->getComponent<KindUser>();
    auto* b = runtime->find("B")->getComponent<KindUser>();
    ASSERT_EQ(a->kinds.size(), 2u);
    EXPECT_EQ(a->kinds[0]->Point, 5);
    EXPECT_EQ(a->kinds[0].name(), "Skeleton");
    // Compares addresses, not contents: both components must point at the same loaded object,
    // where two equal copies would fail.
    EXPECT_EQ(a->kinds[0].get(), b->kinds[0].get()) << "one asset, shared";
    EXPECT_EQ(a->kinds[1]->Name, "Inline");
    // Probe is listed after KindUser on the same object. Had "#a" been looked up when the inline
    // asset was read, the Probe would not have existed yet.
    EXPECT_EQ(a->earlier.get(), runtime->find("A")->getComponent<Probe>());

    LogCapture logs;
    // A name that contains a path is treated like an unknown asset, and the error points at
    // element 0 of the list.
    EXPECT_FALSE(SceneManager::loadFromString(
        R"({"objects": [{"name": "C", "components": [{"type": "KindUser", "fields": {"kinds": ["../../secret"]}}]}]})",
        "missing.json"));
    EXPECT_THAT(SceneManager::lastError(), HasSubstr("/objects/0/components/0/fields/kinds/0: no Kind asset named"));
    EXPECT_FALSE(SceneManager::loadFromString(
        R"({"objects": [{"name": "C", "components": [{"type": "KindUser", "fields": {"kinds": [{"Point": "many"}]}}]}]})",
        "inline.json"));
    // The path continues into the inline object, down to Point, and keeps the scene's file name,
    // as for a field written directly in the scene.
    EXPECT_THAT(SceneManager::lastError(),
                HasSubstr("inline.json: /objects/0/components/0/fields/kinds/0/Point: expected a whole number"));
    fs::remove_all(dir);
}

} // namespace
} // namespace rr
