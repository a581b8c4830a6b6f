/*
 * Checks the path from JSON text to live objects and back: text is parsed into a template, the
 * template is instantiated in a world, and the result can be dumped to JSON again. The components
 * defined at the top give those steps something to fill, with their Describe methods tying JSON
 * names to members. The fixture registers these components and points the global content root at a
 * temporary directory before each test. Tests then either parse text directly or write files there
 * and load them by relative path. A successful result carries a value to instantiate, a failed one
 * carries error lines that name the place in the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/data/component_types.h"
#include "platform/data/dump.h"
#include "platform/data/template.h"

using namespace engine;

namespace {

enum class Mood { Calm, Angry, Sleepy };
}
// The names follow the order of the enumerators, so "Angry" in JSON becomes Mood::Angry. The same
// list, in the same order, is quoted in the error for an unknown mood.
GW_ENUM_NAMES(Mood, "Calm", "Angry", "Sleepy");

namespace {

// A plain struct, not a component, yet its own Describe lets it serve as a list item in
// Gadget::points. Errors inside it are reported by item and field, as in "item 0: position: item
// 2".
struct Waypoint {
    Vector3 position{0, 0, 0};
    float size = 1;
    void Describe(Fields& f) { f.Add("position", position).Add("size", size); }
};

// Every field kind the content files use.
class Gadget : public Component {
    // The string is the name that "type" uses in JSON; the C++ class name plays no part there.
    GW_COMPONENT(Gadget, "Test.Gadget")
    float speed = 1;
    int count = 0;
    bool loud = false;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 offset{0, 0, 0};
    // Held as a quaternion but written in kMachine as three Euler angles, [0, 45, 0].
    Quaternion turn{1, 0, 0, 0};
    Color tint;
    LayerMask mask;
    AnimationCurve curve;
    std::vector<int> numbers;
    std::vector<Waypoint> points;
    // JSON gives a reference as an object path such as "Arm/Hand". Each instance gets a pointer to
    // its own object at that path.
    Ref<SceneObject> target;
    // The inline "class" declares Spinner ahead of its definition below. The JSON value is still
    // an object's path, and the reference then binds to the Spinner component on that object.
    Ref<class Spinner> spinner;
    // This counter and the flag after it are left out of Describe, so JSON can't set them and they
    // show only what Awake did.
    int awakeCount = 0;
    bool fieldsSetBeforeAwake = false;

    // The names given here are the ones accepted under "fields"; any other, such as "sped", is an
    // unknown field error. A new member needs an entry here to be read from JSON.
    void Describe(Fields& f) override {
        f.Add("speed", speed).Add("count", count).Add("loud", loud).Add("label", label);
        f.Add("mood", mood).Add("offset", offset).Add("turn", turn).Add("tint", tint);
        f.Add("mask", mask).Add("curve", curve).Add("numbers", numbers).Add("points", points);
        f.Add("target", target).Add("spinner", spinner);
    }
    // Defined after Spinner, because the body reads spinner->rate and needs the complete type.
    void Awake() override;
};

class Spinner : public Component {
    GW_COMPONENT(Spinner, "Test.Spinner")
    float rate = 0;
    void Describe(Fields& f) override { f.Add("rate", rate); }
};

// Names a template that is read only when asked for.
class Shelf : public Component {
    GW_COMPONENT(Shelf, "Test.Shelf")
    LazyAsset<const Template> book;
    void Describe(Fields& f) override { f.Require("book", book); }
};

// The 90 is the rate that kMachine gives Arm, while a fresh Spinner has 0, so the flag becomes
// true only if the other object's fields were filled before this call. An unset spinner stops the
// test before the dereference.
void Gadget::Awake() {
    ++awakeCount;
    // References point at the clones, and the target's components already carry their fields.
    fieldsSetBeforeAwake = spinner && spinner->rate == 90;
}

// Reference paths start at the template's root, which holds the Gadget, so "Arm" is its child and
// "Arm/Hand" its grandchild. Several tests check these exact values, and Awake depends on the rate
// of 90.
const char* kMachine = R"({
  "name": "Machine",
  "layer": "Props",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
  "components": [{"type": "Test.Gadget", "fields": {
      "speed": 2.5, "count": 3, "loud": true, "label": "hi", "mood": "Angry",
      "offset": [1, 0, -1], "turn": [0, 45, 0], "tint": "#ff8000", "mask": ["Default", "Props"],
      "curve": [[0, 0, 0, 1], [1, 1, 1, 0]], "numbers": [4, 5],
      "points": [{"position": [1, 2, 3], "size": 0.5}],
      "target": "Arm/Hand", "spinner": "Arm"}}],
  "children": [
    {"name": "Arm", "components": [{"type": "Test.Spinner", "fields": {"rate": 90}}],
     "children": [{"name": "Hand", "active": false}]}
  ]
})";

class DataTest : public ::testing::Test {
protected:
    // Runs before each test, so in one process the same types are registered repeatedly.
    void SetUp() override {
        ComponentTypes::Register<Gadget>();
        ComponentTypes::Register<Spinner>();
        ComponentTypes::Register<Shelf>();
        // Layer names are resolved to numbers, so "Props" must be known before any test parses
        // kMachine, which uses it as a layer and in a mask.
        Layers::SetName(3, "Props");
        // The process id keeps test processes running side by side out of each other's files.
        root_ = std::filesystem::temp_directory_path() / ("gw-data-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "templates");
        Templates::SetContentRoot(root_);
    }
    void TearDown() override {
        // The content root is global state that outlives the fixture, so it goes back to the
        // source tree's content for whatever runs next in this process.
        Templates::SetContentRoot(std::filesystem::path(GW_SOURCE_DIR) / "content");
        std::filesystem::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Load. The parent directory must already exist; SetUp creates only "templates".
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path) << text;
    }
    std::filesystem::path root_;
    World world;
};

TEST_F(DataTest, InstantiateSetsEveryFieldAndPointsReferencesAtTheClones) {
    LoadResult machine = Templates::Parse(kMachine, "machine.json");
    ASSERT_TRUE(machine) << machine.errors.front();
    // The placement's position replaces the template's own [1, 2, 3] rather than adding to it, so
    // the object ends at (10, 0, 0). The scale of 2 is kept.
    SceneObject& a = Instantiate(world, *machine.value, {.position = Vector3{10, 0, 0}});
    SceneObject& b = Instantiate(world, *machine.value);
    Gadget* ga = a.GetComponent<Gadget>();
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->speed, 2.5f);
    EXPECT_EQ(ga->mood, Mood::Angry);
    // Green in #ff8000 is hex 80, which is 128 of 255.
    EXPECT_NEAR(ga->tint.g, 128 / 255.f, 1e-6);
    // "Default" is layer 0 and "Props" is layer 3, so layer 1 must stay out of the mask.
    EXPECT_TRUE(ga->mask.Contains(3) && ga->mask.Contains(0) && !ga->mask.Contains(1));
    EXPECT_FLOAT_EQ(ga->curve.Evaluate(1), 1);
    ASSERT_EQ(ga->points.size(), 1u);
    EXPECT_EQ(ga->points[0].size, 0.5f);
    EXPECT_EQ(a.layer, 3);
    EXPECT_EQ(a.transform.Position(), Vector3(10, 0, 0));
    EXPECT_EQ(a.transform.LocalScale(), Vector3(2));
    EXPECT_EQ(ga->target.Get(), a.FindChild("Arm/Hand"));
    // Hand is inactive from the start, and FindChild still finds it.
    EXPECT_FALSE(a.FindChild("Arm/Hand")->ActiveSelf());
    EXPECT_EQ(ga->spinner.Get(), a.FindChild("Arm")->GetComponent<Spinner>());
    EXPECT_TRUE(ga->fieldsSetBeforeAwake);
    EXPECT_EQ(ga->awakeCount, 1);
    // The second copy is independent and points at its own clones.
    Gadget* gb = b.GetComponent<Gadget>();
    EXPECT_EQ(gb->target.Get(), b.FindChild("Arm/Hand"));
    gb->speed = 7;
    EXPECT_EQ(ga->speed, 2.5f);
}

TEST_F(DataTest, DumpRoundTripsEveryField) {
    LoadResult machine = Templates::Parse(kMachine, "machine.json");
    ASSERT_TRUE(machine);
    SceneObject& first = Instantiate(world, *machine.value);
    // The dump must itself be valid template text, references included, since it is parsed again
    // below. Comparing the two dumps avoids needing equality on every component type.
    const Json dumped = DumpObject(first);
    LoadResult again = Templates::Parse(dumped.dump(), "dump.json");
    ASSERT_TRUE(again) << again.errors.front();
    SceneObject& second = Instantiate(world, *again.value);
    EXPECT_EQ(DumpObject(second), dumped);
}

TEST_F(DataTest, NestedTemplatesWithOverridesAndRebasedReferences) {
    Write("templates/machine.json", kMachine);
    // An override's "path" starts at the nested instance, and without one it applies to the
    // instance's root. The "name" beside "template" replaces "Machine", which is why the lookups
    // below use Left and Right.
    Write("templates/room.json", R"({"name": "Room", "children": [
        {"template": "templates/machine.json", "name": "Left"},
        {"template": "templates/machine.json", "name": "Right",
         "overrides": [{"path": "Arm", "type": "Test.Spinner", "fields": {"rate": 45}},
                       {"type": "Test.Gadget", "fields": {"target": "Left"}}]}]})");
    LoadResult room = Templates::Load("templates/room.json");
    ASSERT_TRUE(room) << room.errors.front();
    SceneObject& r = Instantiate(world, *room.value);
    Gadget* left = r.FindChild("Left")->GetComponent<Gadget>();
    Gadget* right = r.FindChild("Right")->GetComponent<Gadget>();
    // The path "Arm/Hand" was written relative to machine.json's root, so inside the room it has
    // to lead to Left/Arm/Hand.
    EXPECT_EQ(left->target.Get(), r.FindChild("Left/Arm/Hand"));
    // Both children nest the same file, so the unchanged 90 shows that Right's override of 45 did
    // not reach Left.
    EXPECT_EQ(left->spinner->rate, 90);
    EXPECT_EQ(right->spinner->rate, 45);
    EXPECT_EQ(right->target.Get(), r.FindChild("Left")) << "an override's reference starts at its own file's root";
}

// A scene has no single root, so its reference paths begin with the name of a root object, as in
// "B/Child".
TEST_F(DataTest, ScenesHoldSeveralRootsThatReferToEachOther) {
    LoadResult scene = Templates::Parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Test.Gadget", "fields": {"target": "B/Child"}}]},
        {"name": "B", "children": [{"name": "Child"}]}]})", "scene.json");
    ASSERT_TRUE(scene) << scene.errors.front();
    std::vector<SceneObject*> roots = InstantiateScene(world, *scene.value);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Gadget>()->target.Get(), world.Find("B/Child"));
}

struct BadFile {
    const char* what;
    const char* text;
    // Matched anywhere in the first error line, so a case may leave out the file name or the tail
    // of a long message.
    const char* error;  // a fragment of the one error line
};

TEST_F(DataTest, BrokenFilesFailWholeWithOneClearErrorAndLeaveNothing) {
    Write("templates/self.json", R"({"name": "Self", "children": [{"template": "templates/self.json"}]})");
    Write("templates/a.json", R"({"name": "A", "children": [{"template": "templates/b.json"}]})");
    Write("templates/b.json", R"({"name": "B", "children": [{"template": "templates/a.json"}]})");
    Write("templates/leaf.json", R"({"name": "Leaf", "components": [{"type": "Test.Gadget"}]})");
    // The numeric cases sit just past a type's range. 4294967297 is 2^32 + 1, which cut to 32 bits
    // would be 1, a valid layer and a valid Mood, so the check has to come before narrowing. 1e39
    // fits a double but not a float, whose limit is about 3.4e38, while 1e999 overflows the double
    // and is reported by the JSON parser itself.
    const BadFile cases[] = {
        {"truncated JSON", R"({"name": "X", "components": [)", "bad.json: /components/0: [json.exception.parse_error"},
        {"wrong kind", R"({"components": [{"type": "Test.Gadget", "fields": {"speed": "fast"}}]})",
         "bad.json: /components/0/fields/speed: expected a number, got string"},
        {"wrong enum", R"({"components": [{"type": "Test.Gadget", "fields": {"mood": "Happy"}}]})",
         "/components/0/fields/mood: expected one of: Calm, Angry, Sleepy"},
        {"unknown field", R"({"components": [{"type": "Test.Gadget", "fields": {"sped": 1}}]})",
         "/components/0/fields/sped: unknown field"},
        {"unknown type", R"({"components": [{"type": "Test.Nothing"}]})",
         "/components/0/type: unknown component type \"Test.Nothing\""},
        {"dangling reference", R"({"components": [{"type": "Test.Gadget", "fields": {"target": "Nope"}}]})",
         "/components/0/fields/target: the path \"Nope\" names no object"},
        {"reference of the wrong type", R"({"components": [{"type": "Test.Gadget", "fields": {"spinner": "."}}]})",
         "/components/0/fields/spinner: the object \".\" has no component of the type"},
        {"self-nesting template", R"({"template": "templates/self.json"})", "nests itself"},
        {"mutual nesting", R"({"template": "templates/a.json"})", "nests itself"},
        {"path leaving content", R"({"template": "../secrets.json"})", "leaves content/"},
        {"absolute path", R"({"template": "/etc/passwd"})", "leaves content/"},
        {"missing file", R"({"template": "templates/none.json"})", "cannot open"},
        {"unknown key", R"({"nmae": "X"})", "/nmae: unknown key"},
        {"bad transform", R"({"transform": {"position": [1, 2]}})", "/transform/position: expected a list of 3 numbers"},
        {"bad override", R"({"template": "templates/a.json", "overrides": [{"path": "Z", "type": "Test.Gadget", "fields": {}}]})", ""},
        {"override path that is a number", R"({"template": "templates/leaf.json", "overrides": [{"path": 3, "type": "Test.Gadget", "fields": {}}]})",
         "bad.json: /overrides/0/path: expected a path inside the instance"},
        {"number beyond a double", R"({"transform": {"position": [0, 1e999, 0]}})",
         "bad.json: /transform/position/1: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"field beyond a double", R"({"components": [{"type": "Test.Gadget", "fields": {"speed": 1E406}}]})",
         "bad.json: /components/0/fields/speed: [json.exception.out_of_range.406]"},
        {"field beyond a float", R"({"components": [{"type": "Test.Gadget", "fields": {"speed": 1e39}}]})",
         "bad.json: /components/0/fields/speed: expected a number within +-3.4e38"},
        {"position beyond a float", R"({"transform": {"position": [0, -1e39, 0]}})",
         "bad.json: /transform/position: item 1: expected a number within +-3.4e38"},
        {"list item beyond a float", R"({"components": [{"type": "Test.Gadget", "fields": {"points": [{"position": [0, 0, 1e39]}]}}]})",
         "/components/0/fields/points: item 0: position: item 2: expected a number within"},
        {"whole number beyond an int", R"({"components": [{"type": "Test.Gadget", "fields": {"count": 4294967296}}]})",
         "/components/0/fields/count: expected a whole number within -2147483648...2147483647"},
        {"negative whole number beyond an int", R"({"components": [{"type": "Test.Gadget", "fields": {"numbers": [1, -2147483649]}}]})",
         "/components/0/fields/numbers: item 1: expected a whole number within"},
        {"layer number that wraps into range", R"({"layer": 4294967297})", "/layer: expected a layer name or a number from 0 to 31"},
        {"layer mask beyond 32 bits", R"({"components": [{"type": "Test.Gadget", "fields": {"mask": 4294967296}}]})",
         "/components/0/fields/mask: expected a list of layer names"},
        {"enum number that wraps into range", R"({"components": [{"type": "Test.Gadget", "fields": {"mood": 4294967297}}]})",
         "/components/0/fields/mood: expected one of: Calm, Angry, Sleepy"},
        {"zero quaternion", R"({"transform": {"rotation": [0, 0, 0, 0]}})", "/transform/rotation: expected Euler angles"},
        {"syntax error deep in a list", R"({"children": [{"name": "A"}, {"name": "B", "components": [}]})",
         "bad.json: /children/1/components/0: [json.exception.parse_error"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = world.Roots().size();
        // "bad.json" is only a label that prefixes the errors; no such file is read.
        LoadResult result = Templates::Parse(c.text, "bad.json");
        EXPECT_FALSE(result);
        // Guards the front() calls below. A failure here leaves the whole test, so later cases
        // would not run.
        ASSERT_FALSE(result.errors.empty());
        EXPECT_NE(result.errors.front().find(c.error), std::string::npos) << result.errors.front();
        EXPECT_EQ(world.Roots().size(), before);
    }
}

TEST_F(DataTest, ALazyTemplateIsReadWhenAskedForNotWhenItsNamerLoads) {
    Write("templates/shelf.json", R"({"name": "Shelf", "components": [{"type": "Test.Shelf", "fields": {"book": "templates/book.json"}}]})");
    // book.json does not exist yet, so this load succeeds only because the shelf keeps the book's
    // name without opening it.
    LoadResult shelf = Templates::Load("templates/shelf.json");
    ASSERT_TRUE(shelf) << shelf.errors.front();
    SceneObject& placed = Instantiate(world, *shelf.value);
    const LazyAsset<const Template>& book = placed.GetComponent<Shelf>()->book;
    EXPECT_EQ(book.name, "templates/book.json");
    EXPECT_TRUE(book) << "a named asset counts as set before it is read";

    std::string error;
    // A failed read gives null and fills the error. It is not remembered: once the file is written
    // below, the same asset resolves.
    EXPECT_EQ(book.Resolve(error), nullptr);
    EXPECT_NE(error.find("templates/book.json: cannot open"), std::string::npos) << error;

    Write("templates/book.json", R"({"name": "Book"})");
    error.clear();
    const std::shared_ptr<const Template> read = book.Resolve(error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->Root().name, "Book");
    // Comparing shared pointers compares addresses, so this demands the very same template object,
    // not an equal copy.
    EXPECT_EQ(read, Templates::Load("templates/book.json").value) << "resolved through the template cache";
    // Even after it has been read, the asset is dumped as its name, not as the book's contents.
    EXPECT_EQ(DumpObject(placed)["components"][0]["fields"]["book"], "templates/book.json");
}

TEST_F(DataTest, NestingDeeperThanTheLimitIsOneErrorNotAStackOverflow) {
    for (const char open : {'[', '{'}) {
        SCOPED_TRACE(open);
        std::string text;
        // Nothing is ever closed, so the text is also truncated; the single expected error shows
        // that parsing stops at the depth limit.
        for (int i = 0; i < 100000; ++i) text += open == '[' ? "[" : R"({"a":)";
        LoadResult result = Templates::Parse(text, "deep.json");
        EXPECT_FALSE(result);
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_NE(result.errors.front().find("deep.json: /"), std::string::npos) << result.errors.front();
        EXPECT_NE(result.errors.front().find("nested deeper than 200"), std::string::npos) << result.errors.front();
    }
    std::string justDeepEnough = R"({"components": [{"type": "Test.Gadget", "fields": {"label": "x"}}], "children": )";
    // The outer object plus 190 lists makes 191 open levels, under the limit of 200. The
    // components list is already closed and doesn't count. The error must therefore name /children
    // instead of the depth.
    for (int i = 0; i < 190; ++i) justDeepEnough += "[";
    EXPECT_NE(Templates::Parse(justDeepEnough, "ok.json").errors.front().find("ok.json: /children"), std::string::npos)
        << "below the limit the text is read on to its real fault";
}

TEST_F(DataTest, ConfineKeepsPathsInsideContent) {
    EXPECT_TRUE(Templates::Confine("templates/x.json"));
    // One ".." cancels "templates" and the second climbs above the content root.
    EXPECT_FALSE(Templates::Confine("templates/../../x.json"));
    EXPECT_FALSE(Templates::Confine("/tmp/x.json"));
    EXPECT_FALSE(Templates::Confine(""));
    // The link's path lies inside the content root but its target does not, so comparing path text
    // alone would accept it. TearDown's remove_all deletes the link without following it into
    // /tmp.
    std::filesystem::create_directory_symlink("/tmp", root_ / "outside");
    EXPECT_FALSE(Templates::Confine("outside/x.json"));
}

}  // namespace
