// Scene documents and templates: what they build, and how faults are named.

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>

using namespace Platform;

namespace {

// Pushes JSON scene documents through parsing and building into a live engine, then checks the
// objects that result or the wording of the fault. The fixture registers Probe, a component with
// fields of many kinds, before each test, so that a document can name it as a type. Build takes
// text held in memory, while Write puts files into a content folder of the test's own for
// templates, build settings and scene loads. Faults come back as text, where empty means success,
// or gather in engine.contentErrors(), and failed documents are expected to leave no objects
// behind.
enum class Mood { Calm, Curious };

// Used to nest a document too deeply. The opening `{"objects": [` takes 13 characters and 2
// levels, and each copy of `{"children": [` takes 14 characters and 2 more. After 49 copies that
// is 699 characters and 100 levels, so the brace at column 700 opens level 101 and is the one the
// fault names.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The fields that the build test checks start with values different from those its document sets,
// so a field the build skipped cannot pass by its default.
struct Probe : Component {
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset{0.0f};
    Quaternion turn = Math::Identity();
    Color tint{0.0f};
    Mood mood = Mood::Calm;
    std::vector<Vector3> path;
    GameObject* target = nullptr;
    Probe* peer = nullptr;
    std::vector<Transform*> stops;
    bool targetSeenInAwake = false;

    // Ties the names used under "fields" in a document to members. Fault messages quote these
    // names, and a key absent from the list is a fault, as the misspelt 'sped' case shows.
    static void DescribeFields(FieldList<Probe>& f) {
        f.Add("speed", &Probe::speed);
        f.Add("count", &Probe::count);
        f.Add("flag", &Probe::flag);
        f.Add("label", &Probe::label);
        f.Add("offset", &Probe::offset);
        f.Add("turn", &Probe::turn);
        f.Add("tint", &Probe::tint);
        f.Add("mood", &Probe::mood);
        f.Add("path", &Probe::path);
        f.Add("target", &Probe::target);
        f.Add("peer", &Probe::peer);
        f.Add("stops", &Probe::stops);
    }
    // Notes the state at this moment, because a check made after the build could not tell whether
    // the reference was set before or after Awake ran.
    void Awake() override { targetSeenInAwake = target != nullptr; }
};

struct SceneFileTest : ::testing::Test {
    Engine engine;
    std::filesystem::path dir;

    void SetUp() override {
        // Has to precede any document that uses the type. The string is what "type" in a document
        // is matched with, and what typeName() gives back.
        engine.registry().Register<Probe>("Probe");
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir =
            std::filesystem::temp_directory_path() / ("plenara-scenefile-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Write opens a file stream, which does not create missing folders, so templates/ must
        // exist before a test writes into it.
        std::filesystem::create_directories(dir / "templates");
        engine.SetContentDir(dir);
    }
    // Runs even when an ASSERT ended the test body early, so a failed test does not leave its
    // folder behind.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete on disk when Write returns.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }

    // Returns the first fault as text, from the parse or else from the build, and "" when both
    // succeed. The list of roots is not handed back; tests find what was built through the engine.
    std::string Build(const std::string& text) {
        nlohmann::json doc;
        if (const Fault fault = SceneFile::Parse(text, "test.json", doc)) return fault.Text();
        std::vector<GameObject*> roots;
        return SceneFile::Build(engine, doc, "test.json", nullptr, roots);
    }
};

TEST_F(SceneFileTest, BuildsObjectsChildrenComponentsAndFields) {
    ASSERT_TRUE(LayerMask::NameLayer(8, "Character"));  // as a game names its layers
    // Hero refers to Goal, which comes later in the document, and to its own child Eye. References
    // can therefore be resolved only once the objects they name exist, not while Hero's fields are
    // first read.
    const std::string err = Build(R"({"objects": [
      {"name": "Hero", "layer": "Character", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [
         {"type": "Probe", "fields": {"speed": 4.15, "count": 3, "flag": true, "label": "hi",
                                      "offset": [0, 1, 0], "turn": {"xyzw": [0, 0, 0, 1]}, "tint": [1, 0.5, 0, 1],
                                      "mood": 1, "path": [[0, 0, 0], [1, 0, 0]],
                                      "target": "Goal", "peer": "Hero", "stops": ["Goal/Gem", "Hero/Eye"]}},
         {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}],
       "children": [{"name": "Eye", "position": [0, 1, 0], "active": false}]},
      {"name": "Goal", "children": [{"name": "Gem"}]}
    ]})");
    // Comparing with "" instead of testing for emptiness makes a failure print the fault itself.
    ASSERT_EQ(err, "");
    GameObject* hero = engine.Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->layer(), 8);
    EXPECT_TRUE(Math::Approximately(hero->transform().position(), {1, 2, 3}));
    // A turn of 90 degrees about y takes forward to right. The sine and cosine are rounded in
    // float, hence the tolerance.
    EXPECT_TRUE(Math::Approximately(hero->transform().forward(), Math::Right, 1e-5f));
    auto* probe = hero->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->speed, 4.15f);
    EXPECT_EQ(probe->count, 3);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hi");
    // The document gives the enum as its number: 0 is Calm and 1 is Curious.
    EXPECT_EQ(probe->mood, Mood::Curious);
    EXPECT_EQ(probe->path.size(), 2u);
    EXPECT_EQ(probe->target, engine.Find("Goal"));
    // The document gives the path of an object, but the field is a Probe pointer, so it resolves
    // to the Probe on that object, here the component itself.
    EXPECT_EQ(probe->peer, probe);
    ASSERT_EQ(probe->stops.size(), 2u);
    EXPECT_EQ(probe->stops[0]->gameObject().name, "Gem");
    EXPECT_EQ(probe->stops[1]->gameObject().name, "Eye");  // inactive objects can be referenced
    EXPECT_TRUE(probe->targetSeenInAwake);                 // references resolve before creation handlers
    EXPECT_EQ(hero->transform().Find("Eye")->gameObject().activeSelf(), false);
    EXPECT_EQ(probe->typeName(), "Probe");
}

// Text that cannot be parsed is located by line and column. Text that parses but does not fit is
// located by a JSON pointer to the offending value, such as /objects/0/layer.
TEST_F(SceneFileTest, FaultsNameTheSourceAndPlace) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "test.json: line 2, column 16: syntax error"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "test.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
         "test.json: /objects/0/components/0/fields/speed: expected a number, got a string"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
         "test.json: /objects/0/components/0/fields/sped: 'Probe' has no field 'sped'"},
        {R"({"objects": [{"children": [{"position": [1, 2]}]}]})",
         "test.json: /objects/0/children/0/position: expected an array of 3 numbers, got an array"},
        {R"({"objects": [{"layer": "Ceiling"}]})", "test.json: /objects/0/layer: unknown layer name 'Ceiling'"},
        {R"({"objects": [{"nmae": "typo"}]})", "test.json: /objects/0/nmae: unknown key"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"target": "Missing"}}]}]})",
         "test.json: /objects/0/components/0/fields/target: no object at path 'Missing'"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
         "test.json: /objects/0/components/0/fields/count: expected an integer, got a number"},
        {R"({"objects": [{"template": "Absent"}]})",
         "test.json: /objects/0/template: could not create template 'Absent'"},
        {R"([1, 2])", "test.json: /: a scene document is a JSON object"},
        // Numbers past what the value can hold are faults, never wrapped or thrown.
        {"{\"objects\": [\n {\"position\": [1e400, 0, 0]}]}",
         "test.json: line 2, column 20: number overflow parsing '1e400'"},
        {R"({"objects": [{"position": [1e300, 0, 0]}]})",
         "test.json: /objects/0/position: element 0: number 1e+300 is out of range"},
        {R"({"objects": [{"layer": -9223372036854775808}]})", "test.json: /objects/0/layer: layer must be 0..31"},
        {R"({"objects": [{"layer": 18446744073709551615}]})", "test.json: /objects/0/layer: layer must be 0..31"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]}]})",
         "test.json: /objects/0/components/0/fields/count: integer 18446744073709551615 is out of range"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"speed": -1e39}}]}]})",
         "test.json: /objects/0/components/0/fields/speed: number -1e+39 is out of range"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"mood": 4294967296}}]}]})",
         "test.json: /objects/0/components/0/fields/mood: integer 4294967296 is out of range"},
        // Deep nesting is refused before anything walks it.
        {R"({"objects": [)" + Repeated(R"({"children": [)", 60),
         "test.json: line 1, column 700: nested deeper than 100 levels"},
    };
    // The cases share one engine, so the check for no objects at the end of each turn also gives
    // the next case a clean start.
    for (const Case& c : cases) {
        // The integer cases catch a range check made after narrowing. Cut to 32 bits,
        // -9223372036854775808 and 4294967296 would both become 0, a valid layer and a valid mood,
        // and the document would wrongly build.
        const std::string err = Build(c.text);
        // A match at position 0 means "starts with", so the parser's own words after "syntax
        // error" may vary without failing the test.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "got: " << err << "\nwanted: " << c.expected;
        // Nothing of a failed document stays behind.
        EXPECT_TRUE(engine.objects().empty()) << c.text;
    }
}

TEST_F(SceneFileTest, TemplatesInstantiateUnderParentAndReportMissingOnes) {
    Write("templates/Badge.json", R"({"objects": [{"name": "Badge", "position": [0, 1, 0],
        "components": [{"type": "Probe", "fields": {"target": "Badge/Pin"}}], "children": [{"name": "Pin"}]}]})");
    Write("templates/Broken.json", R"({"objects": [{"name": 5}]})");
    GameObject* holder = engine.CreateObject("Holder");
    holder->transform().SetPosition({5, 0, 0});
    // Passing false makes the template's position count from the parent: the holder at (5, 0, 0)
    // plus (0, 1, 0) gives (5, 1, 0).
    GameObject* badge = engine.Instantiate("Badge", &holder->transform(), false);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->transform().parent(), &holder->transform());
    EXPECT_TRUE(Math::Approximately(badge->transform().position(), {5, 1, 0}));
    EXPECT_EQ(badge->GetComponent<Probe>()->target, &badge->transform().Find("Pin")->gameObject());
    // A second instance is separate and resolves its own references.
    GameObject* second = engine.Instantiate("Badge");
    ASSERT_NE(second, nullptr);
    const Probe* secondProbe = second->GetComponent<Probe>();
    ASSERT_TRUE(secondProbe && secondProbe->target);
    // Two objects now answer to the path Badge/Pin. Going from the target up to its parent proves
    // that this instance found its own Pin and not the first one's.
    EXPECT_EQ(&secondProbe->target->transform().parent()->gameObject(), second);

    EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
    EXPECT_EQ(engine.Instantiate("../escape"), nullptr);
    EXPECT_EQ(engine.Instantiate("Broken"), nullptr);
    // The successful calls above added no errors, and each failed one added a single entry in call
    // order, which the indexes below rely on.
    ASSERT_EQ(engine.contentErrors().size(), 3u);
    EXPECT_NE(engine.contentErrors()[0].find("template 'Missing' not found"), std::string::npos);
    EXPECT_NE(engine.contentErrors()[1].find("not a valid template name"), std::string::npos);
    // A fault inside a template names the template as its source where a document's fault would
    // name the file.
    EXPECT_EQ(engine.contentErrors()[2], "template 'Broken': /objects/0/name: expected a string, got an integer");
}

TEST_F(SceneFileTest, TemplatesThatCreateThemselvesAreRefusedNamingTheCycle) {
    Write("templates/Ouroboros.json", R"({"objects": [{"template": "Ouroboros"}]})");
    Write("templates/Ping.json", R"({"objects": [{"name": "Ping", "children": [{"template": "Pong"}]}]})");
    Write("templates/Pong.json", R"({"objects": [{"template": "Ping"}]})");
    EXPECT_EQ(engine.Instantiate("Ouroboros"), nullptr);
    ASSERT_FALSE(engine.contentErrors().empty());
    // Errors are added from the inside out: the cycle is found in the nested creation, so it comes
    // first, before what the outer levels add.
    EXPECT_EQ(engine.contentErrors().front(), "template cycle: 'Ouroboros' -> 'Ouroboros'");
    EXPECT_EQ(engine.Instantiate("Ping"), nullptr);
    bool named = false;
    // The list still holds the errors of the earlier call, so the whole of it is searched.
    for (const std::string& e : engine.contentErrors()) named |= e == "template cycle: 'Ping' -> 'Pong' -> 'Ping'";
    EXPECT_TRUE(named);
    EXPECT_TRUE(engine.objects().empty());

    // A chain of distinct templates is bounded too.
    const std::size_t chain = TemplateLibrary::MAX_DEPTH + 1;
    // Each template names the next, so T0 leads through one link more than MAX_DEPTH before it
    // reaches the last one.
    for (std::size_t i = 0; i < chain; ++i) {
        Write("templates/T" + std::to_string(i) + ".json",
              R"({"objects": [{"template": "T)" + std::to_string(i + 1) + R"("}]})");
    }
    // The end of the chain exists and is valid, so the refusal can come only from the depth and
    // not from a missing template.
    Write("templates/T" + std::to_string(chain) + ".json", R"({"objects": [{"name": "Leaf"}]})");
    EXPECT_EQ(engine.Instantiate("T0"), nullptr);
    // The outermost level reports last, so the final entry is about T0.
    EXPECT_EQ(engine.contentErrors().back().rfind("template 'T0': /objects/0/template: could not create", 0), 0u);
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(SceneFileTest, ObjectsPastTheLimitAreRefused) {
    std::string text = R"({"objects": [{})";
    // One object is already in the text, so this makes MAX_OBJECTS + 1 in all. Indexes start at 0,
    // which makes 100000 the index of the first one too many.
    for (std::size_t i = 0; i < SceneFile::MAX_OBJECTS; ++i) text += ",{}";
    EXPECT_EQ(Build(text + "]}"), "test.json: /objects/100000: more than 100000 objects");
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(SceneFileTest, FilesThatAreNotRegularAreRefusedWithoutBlocking) {
    nlohmann::json doc;
    const std::filesystem::path fifo = dir / "pipe.json";
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test. Mode 0600 lets the owner read it, so permissions are not what
    // refuses it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(SceneFile::Load(fifo, doc).Text(), fifo.string() + ": not a regular file");
    EXPECT_EQ(SceneFile::Load(dir, doc).Text(), dir.string() + ": not a regular file");
    EXPECT_EQ(SceneFile::Load("/dev/zero", doc).Text(), "/dev/zero: not a regular file");
    // One byte past the limit of 4 * 1024 * 1024. Blanks alone are not valid JSON either, so the
    // message also shows that the size is judged before the content.
    Write("big.json", std::string(SceneFile::MAX_FILE_BYTES + 1, ' '));
    EXPECT_EQ(SceneFile::Load(dir / "big.json", doc).Text(),
              (dir / "big.json").string() + ": file larger than the limit of 4194304 bytes");
}

TEST_F(SceneFileTest, BuildSettingsAndLoadsByIndexNameAndFile) {
    Write("a.json", R"({"objects": [{"name": "A"}]})");
    Write("b.json", R"({"objects": [{"name": "B"}]})");
    // The first entry's name differs from its file's stem and the second has no name, which covers
    // both ways a scene gets its name.
    Write("build.json", R"({"scenes": [{"name": "Map", "path": "a.json"}, {"path": "b.json"}]})");
    SceneManager& scenes = engine.scenes();
    ASSERT_EQ(scenes.LoadBuildSettings(dir / "build.json").Text(), "");
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 2);
    EXPECT_EQ(scenes.SceneIndexByName("b"), 1);  // unnamed entries take the file's stem
    EXPECT_EQ(scenes.LoadSceneNow("b"), "");
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_NE(engine.Find("B"), nullptr);
    EXPECT_EQ(scenes.LoadSceneFileNow(dir / "a.json"), "");
    EXPECT_EQ(scenes.activeSceneIndex(), 0);  // a file in the build keeps its index
    EXPECT_EQ(engine.Find("B"), nullptr);
    EXPECT_NE(scenes.LoadSceneNow(7).find("not in the build"), std::string::npos);
    EXPECT_NE(scenes.LoadSceneNow("Nowhere").find("no scene named"), std::string::npos);
    // The file exists, so the failure is about its extension and not about a missing file.
    Write("bad.txt", "");
    EXPECT_NE(scenes.LoadSceneFileNow(dir / "bad.txt").find("no loader"), std::string::npos);
}

TEST_F(SceneFileTest, FailedDeferredLoadIsReportedAndLeavesEmptyScene) {
    Write("good.json", R"({"objects": [{"name": "Good"}]})");
    // The first object is valid and the second is not, so an empty scene afterwards shows that the
    // part already built was removed.
    Write("bad.json", R"({"objects": [{"name": "Half"}, {"components": [{"type": "Nope"}]}]})");
    engine.scenes().SetBuildScenes({{"Good", "good.json"}, {"Bad", "bad.json"}});
    // A scene is loaded first, so that the final check also proves its objects went when the next
    // load failed.
    ASSERT_EQ(engine.scenes().LoadSceneNow(0), "");
    int failedIndex = -1;
    engine.scenes().onLoadFailed = [&](int index, const std::string&) { failedIndex = index; };
    // This only asks for the load; it happens within the following Frame, so the failure arrives
    // through the callback and contentErrors() and not as a return value.
    engine.scenes().LoadScene(1);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(failedIndex, 1);
    EXPECT_TRUE(engine.objects().empty());
    ASSERT_EQ(engine.contentErrors().size(), 1u);
    EXPECT_NE(engine.contentErrors()[0].find("unknown component type 'Nope'"), std::string::npos);
}

}  // namespace
