// Bad scene and template data: each case fails the whole build with exactly one error line naming the
// file, the object and the field, leaves nothing behind, runs no hook, and keeps the old scene running.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"

using namespace engine;

// Feeds a table of broken JSON texts to the scene loader and, where the text is a single object,
// to the template copier too. The registered component types below give that JSON something to
// name, with one field per kind of value, and a global counter records their lifecycle hooks.
// Cases() builds the table once, and both parameterised suites draw on it. The shared fixture
// writes the case's templates and a good scene into a content folder before the test body loads
// anything. A test then compares the log, the object counts and the hook counter with their state
// before the failed load.
enum class SceneTestFlavour { Sweet, Sour };

namespace engine {
// The specialisation has to sit in namespace engine and come before the registration of the
// flavour field, because C++ does not allow a specialisation after the first use that would
// instantiate the general template.
template <>
struct EnumNames<SceneTestFlavour> {
    // Kept in the order of the enumerators, Sweet being 0 and Sour 1. "Bitter" matches no name
    // here and 7 lies past the last one, which the two enum cases depend on.
    static constexpr std::array<std::string_view, 2> names{"Sweet", "Sour"};
};
}  // namespace engine

namespace {
// One counter for all watches, kept outside the objects so that a test can read it even when no
// instance exists or the instance is already gone.
int g_watchHooks = 0;
}  // namespace

// Counts every lifecycle hook it gets: a failed build must not reach any.
class SceneTestWatch : public Component {
public:
    int pokes = 0;
    void Awake() override { ++g_watchHooks; }
    void OnEnable() override { ++g_watchHooks; }
    void Start() override { ++g_watchHooks; }
    void OnDisable() override { ++g_watchHooks; }
    void OnDestroy() override { ++g_watchHooks; }
    // Takes one int32_t, so a binding whose "arg" is the text "many" names a real operation and
    // still cannot be bound.
    void Poke(int32_t n) { pokes += n; }
};

// Describes the operation and no data fields, so a watch entry in the JSON needs nothing beyond
// its "type".
GOBBLE_REGISTER(SceneTestWatch) {
    // This string is what a binding's "op" has to match. The case with "Prod" names the right
    // component and a good target, which leaves the operation name as the one thing wrong.
    type.Op("Poke", &SceneTestWatch::Poke);
}

// A struct nested as a field value. Its own description knows a single member, "at", so the case
// that writes "where" must be refused at the outer field 'spot' with the inner name in the
// message.
struct SceneTestSpot {
    Vec3 at{};
    static void Describe(StructFields<SceneTestSpot>& type) { GOBBLE_FIELD(at); }
};

// The component that the wrong values are aimed at. A case normally sets one field through
// TypedField(), and the others keep the defaults given here, so a single thing is wrong in the
// data.
class SceneTestTyped : public Component {
public:
    bool flag = false;
    // The range is -2147483648 to 2147483647. The cases use 2147483648 and -2147483649, one step
    // outside each end, and 1.5, which must be refused and not rounded.
    int32_t count = 0;
    // 1e300 is a valid JSON number and fits a double, but the largest float is about 3.4e38, so it
    // has to be caught when the value is narrowed.
    float speed = 0;
    std::string label;
    Vec3 at{};
    // "#-10000" has the same seven characters as a proper "#RRGGBB" text, so a length check alone
    // lets it through, and a number parser that accepts a sign would too. The digits themselves
    // have to be checked.
    Color tint;
    SceneTestFlavour flavour = SceneTestFlavour::Sweet;
    // The cases write this as a bare id, as {"ref": id}, as {"path": ...} and as {"scene": ...},
    // each pointing at nothing. A bare string such as "Lid" must be refused even though an object
    // of that name exists.
    Ref<GameObject> target;
    // Needs an object that carries the component. The path Crate/Lid does resolve, but the lid has
    // no watch, so the message must name both the object and the missing type.
    Ref<SceneTestWatch> watch;
    SceneTestSpot spot;
    // Errors inside a list give the index, counted from 0: in [1, "two"] the bad item is the
    // second, reported as [1].
    std::vector<int32_t> list;
    // Made of a target id, a component type, an operation name and an optional argument. The
    // binding cases spoil one of these at a time, or add a member that does not belong.
    Binding click;
    // Names another template by its path, so a mistake can lie in that other file: it may be
    // absent, fail to parse, or hold a scene where an object template is needed.
    Prefab spawn;
};

// The names listed here are the ones the JSON may use. "colour" is not among them, which makes it
// the unknown field of the UnknownField case.
GOBBLE_REGISTER(SceneTestTyped) {
    GOBBLE_FIELD(flag);
    GOBBLE_FIELD(count);
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(label);
    GOBBLE_FIELD(at);
    GOBBLE_FIELD(tint);
    GOBBLE_FIELD(flavour);
    GOBBLE_FIELD(target);
    GOBBLE_FIELD(watch);
    GOBBLE_FIELD(spot);
    GOBBLE_FIELD(list);
    GOBBLE_FIELD(click);
    GOBBLE_FIELD(spawn);
}

// A base of component types: scene data names the types built on it, never the base itself.
class SceneTestShape : public Component {
public:
    float size = 1;
};

// The base has a real field, and the case that names it also sets "size" to a good value, so the
// refusal can come only from the type being a base.
GOBBLE_REGISTER_BASE(SceneTestShape) {
    GOBBLE_FIELD(size);
}
// JSON finds component types by name, so these have to be registered before a test loads anything.
// Otherwise cases would fail for an unknown type and not for the mistake they are about.
GOBBLE_REGISTER_AT_LOAD(SceneTestWatch, SceneTestTyped, SceneTestShape);

namespace {

// A case's object text, or the routine that writes it on first reading: the program builds every case
// each time it starts, to list or to run any one test, and the deepest case is megabytes of JSON.
class ObjectText {
public:
    // Lets the table hold plain literals. Without this overload a literal would need two
    // user-defined conversions, first to std::string and then to ObjectText, and C++ applies only
    // one implicitly.
    ObjectText(const char* text) : ObjectText(std::string(text)) {}
    // The text is held through a shared pointer because cases are copied into CopyCases() and into
    // the test generators. Those copies then share one string.
    ObjectText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    // Stores the function without calling it. A lambda without captures converts to this pointer
    // type, as in the JsonNestedTooDeep case.
    explicit ObjectText(std::string (*write)()) : write_(write) {}
    const std::string& str() const {
        // Runs the writer at most once for this object and keeps the result. Copies taken before
        // the first reading have no text yet and each write their own; copies taken later share
        // it.
        if (!text_) text_ = std::make_shared<const std::string>(write_());
        return *text_;
    }
    // Answers without running the writer: a text that has one counts as not empty. With no writer,
    // text_ was set by the constructor, so it can be read here. Blanks count as text, so the
    // EmptyFile case, whose object is two spaces, is still tried as a template.
    bool empty() const { return !write_ && text_->empty(); }

private:
    // Null when the text was given directly, and in that case text_ is already set.
    std::string (*write_)() = nullptr;
    // Mutable because str() is const but fills this in on first use. It is null only while a
    // writer has not run yet.
    mutable std::shared_ptr<const std::string> text_;
};

// An aggregate filled by position, so the order of the members is the order of the values in each
// table entry. A new member belongs at the end with a default, or the existing entries stop
// matching.
struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // One object with its children, tried both as a scene's only entry and as a template's root. Empty:
    // only `scene` is tried.
    ObjectText object;
    // A whole scene file, for what only a scene can hold (flat parents).
    std::string scene;
    std::vector<std::pair<std::string, std::string>> templates;  // written under resources/ first
    std::vector<std::string> mentions;                           // the error line names each of these
    // False where the mistake sits inside a nested template. The line then names that file, for
    // example Loop.json, in place of the bad.json or Bad.json that was loaded.
    bool namesOwnFile = true;                                    // and the file that was loaded
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Its
// fallback would be a dump of the object's bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// A crate with a lid, a watch on each, and one typed component whose fields come from `fields`.
std::string Crate(const std::string& fields) {
    // The ids and the placing of the watches matter to the cases. Object 2, the lid, has no
    // components, so a watch reference or binding to it fails. Object 3, the hinge, has a watch,
    // so a binding to 3 gets past its target and fails at the part under test. Id 99, 42 or 9
    // matches nothing.
    return R"json({"id": 1, "name": "Crate", "components": [{"type": "SceneTestWatch"},
      {"type": "SceneTestTyped")json" +
           (fields.empty() ? "" : ", " + fields) + R"json(}],
      "children": [{"id": 2, "name": "Lid"}, {"id": 3, "name": "Hinge", "components": [{"type": "SceneTestWatch"}]}]})json";
}

// The value is pasted in as raw JSON, so a string needs its own quotes: field speed with
// R"("fast")" gives "speed": "fast", while 1.5 goes in bare.
std::string TypedField(const std::string& field, const std::string& value) {
    return Crate("\"" + field + "\": " + value);
}

// Mentions for a field of the crate's typed component.
std::vector<std::string> CrateField(const std::string& field, std::vector<std::string> more = {}) {
    // Object, component type and field are always expected together. The field name goes in with
    // its quotes, so that 'at' cannot be satisfied by a longer word that contains it.
    std::vector<std::string> m = {"object 'Crate'", "SceneTestTyped", "field '" + field + "'"};
    m.insert(m.end(), more.begin(), more.end());
    return m;
}

// Returns a reference to a local static, which is built on the first call and lives to the end of
// the program. It therefore does not depend on the order in which globals are initialised.
const std::vector<BadCase>& Cases() {
    // Depth adds up across files. Levels count from 0, so in a single chain Level256 is the 257th
    // object. With 100 levels outside and the Tower template below them, the same limit falls on
    // Tower's Level156, as 100 + 156 = 256. The NUL cases give std::string an explicit length,
    // because building from the bare literal would stop at the NUL. Both documents before it are
    // 15 characters long, hence byte 15.
    static const std::vector<BadCase> cases = {
        {"SyntaxError",
         "{\n  \"name\": \"Crate\",\n  \"tag\": oops\n}",
         "",
         {},
         {"parse error at line", "column"}},
        {"EmptyFile", "  ", "  ", {}, {"parse error"}},
        {"UnknownComponentType",
         R"json({"name": "Crate", "components": [{"type": "SceneTestWatch"}, {"type": "SceneTestNoSuch"}]})json",
         "",
         {},
         {"object 'Crate'", "SceneTestNoSuch"}},
        {"ComponentWithoutType",
         R"json({"name": "Crate", "components": [{"speed": 1}]})json",
         "",
         {},
         {"Crate", "type"}},
        {"UnknownField", TypedField("colour", "1"), "", {}, CrateField("colour")},
        {"UnknownReferenceId", TypedField("target", "99"), "", {}, CrateField("target", {"99"})},
        {"UnknownReferenceInRefMember",
         TypedField("target", R"({"ref": 42})"),
         "",
         {},
         CrateField("target", {"42"})},
        {"UnknownReferencePath",
         TypedField("target", R"({"path": "Crate/Handle"})"),
         "",
         {},
         CrateField("target", {"Crate/Handle"})},
        {"UnknownScenePath",
         TypedField("target", R"({"scene": "Nowhere/Thing"})"),
         "",
         {},
         CrateField("target", {"Nowhere/Thing"})},
        {"ReferenceOfTheWrongForm", TypedField("target", R"("Lid")"), "", {}, CrateField("target")},
        {"ComponentReferenceToAnObjectWithout",
         TypedField("watch", R"({"path": "Crate/Lid"})"),
         "",
         {},
         CrateField("watch", {"Lid", "SceneTestWatch"})},
        {"StringForFloat", TypedField("speed", R"("fast")"), "", {}, CrateField("speed")},
        {"FloatForInt", TypedField("count", "1.5"), "", {}, CrateField("count")},
        {"IntOutOfRange", TypedField("count", "2147483648"), "", {}, CrateField("count", {"range"})},
        {"IntBelowRange", TypedField("count", "-2147483649"), "", {}, CrateField("count", {"range"})},
        {"FloatOutOfRange", TypedField("speed", "1e300"), "", {}, CrateField("speed", {"range"})},
        {"BoolForString", TypedField("label", "true"), "", {}, CrateField("label")},
        {"StringForBool", TypedField("flag", R"("yes")"), "", {}, CrateField("flag")},
        {"ShortVector", TypedField("at", "[1, 2]"), "", {}, CrateField("at")},
        {"UnknownVectorMember", TypedField("at", R"({"w": 1})"), "", {}, CrateField("at", {"w"})},
        {"ColourWithBadDigits", TypedField("tint", R"("#GG0000")"), "", {}, CrateField("tint")},
        {"ColourWithASign", TypedField("tint", R"("#-10000")"), "", {}, CrateField("tint")},
        {"ColourOfTwoNumbers", TypedField("tint", "[1, 0]"), "", {}, CrateField("tint")},
        {"UnknownEnumName", TypedField("flavour", R"("Bitter")"), "", {}, CrateField("flavour", {"Bitter"})},
        {"EnumNumberOutOfRange", TypedField("flavour", "7"), "", {}, CrateField("flavour", {"7"})},
        {"UnknownStructMember",
         TypedField("spot", R"({"where": [0, 0, 0]})"),
         "",
         {},
         CrateField("spot", {"where"})},
        {"BadListItem", TypedField("list", R"([1, "two"])"), "", {}, CrateField("list", {"[1]"})},
        {"BindingToAnUnknownOperation",
         TypedField("click", R"({"target": 3, "component": "SceneTestWatch", "op": "Prod"})"),
         "",
         {},
         CrateField("click", {"Prod"})},
        {"BindingToAnUnknownComponent",
         TypedField("click", R"({"target": 3, "component": "SceneTestNope", "op": "Poke"})"),
         "",
         {},
         CrateField("click", {"SceneTestNope"})},
        {"BindingArgumentThatDoesNotFit",
         TypedField("click", R"({"target": 3, "component": "SceneTestWatch", "op": "Poke", "arg": "many"})"),
         "",
         {},
         CrateField("click", {"Poke"})},
        {"BindingArgumentThatIsAList",
         TypedField("click", R"({"target": 3, "component": "SceneTestWatch", "op": "Poke", "arg": [1]})"),
         "",
         {},
         CrateField("click", {"arg"})},
        {"BindingToAnObjectWithoutTheComponent",
         TypedField("click", R"({"target": 2, "component": "SceneTestWatch", "op": "Poke"})"),
         "",
         {},
         CrateField("click", {"Lid", "SceneTestWatch"})},
        {"BindingWithAnUnknownTarget",
         TypedField("click", R"({"target": 9, "component": "SceneTestWatch", "op": "Poke"})"),
         "",
         {},
         CrateField("click", {"9"})},
        {"BindingWithAnUnknownMember",
         TypedField("click", R"({"target": 3, "component": "SceneTestWatch", "op": "Poke", "when": 1})"),
         "",
         {},
         CrateField("click", {"when"})},
        {"MissingPrefab",
         TypedField("spawn", R"("Fx/None")"),
         "",
         {},
         CrateField("spawn", {"Fx/None", "not found"})},
        {"BrokenPrefab",
         TypedField("spawn", R"("Fx/Broken")"),
         "",
         {{"Fx/Broken", "{\"name\": \"Fx\",,}"}},
         CrateField("spawn", {"Broken.json", "line 1"})},
        {"PrefabThatIsAScene",
         TypedField("spawn", R"("Fx/Scene")"),
         "",
         {{"Fx/Scene", R"({"objects": []})"}},
         CrateField("spawn", {"Fx/Scene", "not an object template"})},
        {"DuplicateId",
         R"json({"id": 1, "name": "Crate", "components": [{"type": "SceneTestWatch"}],
             "children": [{"id": 2, "name": "Lid"}, {"id": 1, "name": "Lock"}]})json",
         "",
         {},
         {"object 'Lock'", "field 'id'", "1"}},
        {"IdThatIsNotANumber",
         R"json({"id": "one", "name": "Crate"})json",
         "",
         {},
         {"object 'Crate'", "field 'id'"}},
        {"MissingTemplate",
         R"json({"name": "Room", "components": [{"type": "SceneTestWatch"}],
             "children": [{"template": "Nope/Lamp", "name": "Lamp"}]})json",
         "",
         {},
         {"object 'Lamp'", "field 'template'", "Nope/Lamp"}},
        {"TemplateIncludingItself",
         R"json({"name": "Room", "components": [{"type": "SceneTestWatch"}], "children": [{"template": "Loop"}]})json",
         "",
         {{"Loop", R"json({"name": "Loop", "components": [{"type": "SceneTestWatch"}],
             "children": [{"name": "Inner", "children": [{"template": "Loop"}]}]})json"}},
         {"Loop.json", "field 'template'", "'Loop' includes itself"},
         false},
        {"TemplatesIncludingEachOther",
         R"json({"name": "Room", "children": [{"template": "Ping"}]})json",
         "",
         {{"Ping", R"json({"name": "Ping", "children": [{"template": "Pong"}]})json"},
          {"Pong", R"json({"name": "Pong", "children": [{"template": "Ping"}]})json"}},
         {"Pong.json", "'Ping' includes itself"},
         false},
        {"BrokenNestedTemplate",
         R"json({"name": "Room", "children": [{"template": "Lamp", "name": "Desk"}]})json",
         "",
         {{"Lamp", "{\n\"name\": \"Lamp\"\n\"tag\": \"x\"}"}},
         {"object 'Desk'", "field 'template'", "Lamp.json", "line 3"}},
        {"BadDataInsideANestedTemplate",
         R"json({"name": "Room", "children": [{"template": "Lamp", "name": "Desk"}]})json",
         "",
         {{"Lamp", R"json({"name": "Lamp", "components": [{"type": "SceneTestWatch"}],
             "children": [{"name": "Bulb", "components": [{"type": "SceneTestTyped", "speed": "bright"}]}]})json"}},
         {"Lamp.json", "object 'Bulb'", "SceneTestTyped", "field 'speed'"},
         false},
        {"TemplatePathThatIsNotAString",
         R"json({"name": "Room", "children": [{"template": 5, "name": "Desk"}]})json",
         "",
         {},
         {"object 'Desk'", "field 'template'"}},
        {"TagThatIsNotAString",
         R"json({"name": "Crate", "tag": 5})json",
         "",
         {},
         {"object 'Crate'", "field 'tag'"}},
        {"UnknownLayerName",
         R"json({"name": "Crate", "layer": "Clouds"})json",
         "",
         {},
         {"object 'Crate'", "field 'layer'"}},
        {"LayerNumberTooHigh",
         R"json({"name": "Crate", "layer": 32})json",
         "",
         {},
         {"object 'Crate'", "field 'layer'"}},
        {"ActiveThatIsNotABool",
         R"json({"name": "Crate", "active": "yes"})json",
         "",
         {},
         {"object 'Crate'", "field 'active'"}},
        {"PositionWithAString",
         R"json({"name": "Crate", "position": [1, "a", 3]})json",
         "",
         {},
         {"object 'Crate'", "field 'position'"}},
        {"RotationOfFourNumbers",
         R"json({"name": "Crate", "rotation": [1, 2, 3, 4]})json",
         "",
         {},
         {"object 'Crate'", "field 'rotation'"}},
        {"ScaleThatIsAString",
         R"json({"name": "Crate", "scale": "big"})json",
         "",
         {},
         {"object 'Crate'", "field 'scale'"}},
        {"NameThatIsNotAString", R"json({"name": 5})json", "", {}, {"field 'name'"}},
        {"UnknownObjectMember",
         R"json({"name": "Crate", "colour": "red"})json",
         "",
         {},
         {"object 'Crate'", "colour"}},
        {"ComponentsThatAreNotAList",
         R"json({"name": "Crate", "components": {"type": "SceneTestWatch"}})json",
         "",
         {},
         {"object 'Crate'", "field 'components'"}},
        {"ChildrenThatAreNotAList",
         R"json({"name": "Crate", "children": 3})json",
         "",
         {},
         {"object 'Crate'", "field 'children'"}},
        {"EnabledThatIsNotABool",
         R"json({"name": "Crate", "components": [{"type": "SceneTestWatch", "enabled": 1}]})json",
         "",
         {},
         {"object 'Crate'", "SceneTestWatch", "field 'enabled'"}},
        {"NestedObjectNamingAParent",
         R"json({"id": 1, "name": "Crate", "components": [{"type": "SceneTestWatch"}],
             "children": [{"name": "Lid", "parent": 1}]})json",
         "",
         {},
         {"object 'Lid'", "field 'parent'"}},
        {"ParentOutsideTheFile",
         R"json({"name": "Crate", "parent": {"scene": "Keeper"}, "components": [{"type": "SceneTestWatch"}]})json",
         "",
         {},
         {"object 'Crate'", "field 'parent'"}},
        {"ObjectThatIsItsOwnParent",
         "",
         R"json({"objects": [{"name": "Shelf", "components": [{"type": "SceneTestWatch"}]},
             {"id": 1, "name": "Knot", "parent": 1, "components": [{"type": "SceneTestWatch"}]}]})json",
         {},
         {"object 'Knot'", "field 'parent'"}},
        {"ParentsInACircle",
         "",
         R"json({"objects": [{"id": 1, "name": "Egg", "parent": 2, "components": [{"type": "SceneTestWatch"}]},
             {"id": 2, "name": "Hen", "parent": 1}]})json",
         {},
         {"field 'parent'", "ancestor"}},
        {"UnknownParent",
         "",
         R"json({"objects": [{"id": 1, "name": "Orphan", "parent": 5}]})json",
         {},
         {"object 'Orphan'", "field 'parent'", "5"}},
        {"BaseTypeAsAComponent",
         R"json({"name": "Crate", "components": [{"type": "SceneTestShape", "size": 2}]})json",
         "",
         {},
         {"object 'Crate'", "component 'SceneTestShape'", "base"}},
        // The builder recurses per level: it refuses the 257th before the stack runs out.
        {"ObjectsNestedTooDeep",
         scenetest::Chain(300),
         "",
         {},
         {"object 'Level256'", "field 'children'", "256 deep"}},
        {"ObjectsNestedTooDeepAcrossATemplate",
         scenetest::Chain(100, R"({"template": "Tower"})"),
         "",
         {{"Tower", scenetest::Chain(200)}},
         {"Tower.json", "object 'Level156'", "field 'children'", "256 deep"},
         false},
        // Far deeper, the file is refused before it is parsed.
        {"JsonNestedTooDeep",
         ObjectText([] { return scenetest::Chain(100000); }),
         "",
         {},
         {"line", "arrays and objects nested more than"}},
        // Values that read well but leave the component unusable.
        {"PathWithoutPoints",
         R"json({"name": "Track", "components": [{"type": "SplinePath", "points": []}]})json",
         "",
         {},
         {"object 'Track'", "component 'SplinePath'", "at least two points", "has 0"}},
        {"PathWithOnePoint",
         R"json({"name": "Track", "components": [{"type": "SplinePath", "points": [[0, 0, 5]]}]})json",
         "",
         {},
         {"object 'Track'", "component 'SplinePath'", "at least two points", "has 1"}},
        {"PathWhosePointsAreAllAtOnePlace",
         R"json({"name": "Track", "components": [{"type": "SplinePath",
           "points": [[1, 0, 5], [1, 0, 5], [1, 0, 5]]}]})json",
         "",
         {},
         {"object 'Track'", "component 'SplinePath'", "one place"}},
        {"BodyWithoutMass",
         R"json({"name": "Runner", "components": [{"type": "RigidBody", "mass": 0}]})json",
         "",
         {},
         {"object 'Runner'", "component 'RigidBody'", "'mass' must be above 0"}},
        {"BodyOfNegativeMass",
         R"json({"name": "Runner", "components": [{"type": "RigidBody", "mass": -50}]})json",
         "",
         {},
         {"object 'Runner'", "component 'RigidBody'", "'mass' must be above 0"}},
        {"TwoBodiesOnOneObject",
         R"json({"name": "Runner", "components": [{"type": "RigidBody"}, {"type": "RigidBody"}]})json",
         "",
         {},
         {"object 'Runner'", "component 'RigidBody'", "2 RigidBody components"}},
        {"PlayerOfScaleZero",
         R"json({"name": "Player", "scale": [0, 0, 0], "components": [{"type": "PlayerController"}]})json",
         "",
         {},
         {"object 'Player'", "component 'PlayerController'", "scale must be above 0"}},
        {"PlayerOfNegativeScale",
         R"json({"name": "Player", "scale": [1, -1, 1], "components": [{"type": "PlayerController"}]})json",
         "",
         {},
         {"object 'Player'", "component 'PlayerController'", "scale must be above 0"}},
        // The JSON reader stops at a NUL as at the end of the text: what follows must not pass unseen.
        {"NulAndJunkAfterTheScene",
         "",
         std::string(R"json({"objects": []})json") + std::string("\0{\"objects\": 7", 15),
         {},
         {"a NUL byte at line 1, byte 15", "nothing may follow the document"}},
        {"NulAndJunkAfterATemplate",
         R"json({"name": "Crate", "children": [{"template": "Lid"}]})json",
         "",
         {{"Lid", std::string(R"json({"name": "Lid"})json") + std::string("\0\n]", 3)}},
         {"Lid.json", "a NUL byte at line 1, byte 15"},
         false},
        {"SceneThatIsAList", "", R"json([{"name": "Crate"}])json", {}, {"objects"}},
        {"SceneObjectsThatAreNotAList", "", R"json({"objects": {"name": "Crate"}})json", {}, {"objects"}},
        {"SceneWithAnUnknownMember", "", R"json({"objects": [], "lights": []})json", {}, {"lights"}},
        {"SceneEntryThatIsNotAnObject",
         "",
         R"json({"objects": [{"name": "Crate"}, 7]})json",
         {},
         {"an integer"}},
    };
    return cases;
}

// The cases made of a single object, which can also be a template.
std::vector<BadCase> CopyCases() {
    std::vector<BadCase> out;
    for (const BadCase& c : Cases()) {
        // Drops the entries that exist only as a whole scene, such as the parent circles, since
        // they have no single object to serve as a template's root.
        if (!c.object.empty()) out.push_back(c);
    }
    return out;
}

class BadDataTest : public ::testing::TestWithParam<BadCase> {
protected:
    void SetUp() override {
        // The counter outlives a single test, and BadCopyTest expects exactly 0 at its end, so it
        // has to start afresh here.
        g_watchHooks = 0;
        // Written before either test loads anything, so the templates a case refers to are in
        // place and a failure comes from the intended mistake.
        for (const auto& [path, text] : GetParam().templates) content.Template(path, text);
        // Two objects, one root and one watch: these are the numbers that BadSceneTest checks
        // after the failed load.
        content.Scene("good",
                      R"json({"objects": [{"name": "Keeper", "components": [{"type": "SceneTestWatch"}],
            "children": [{"name": "Child"}]}]})json");
    }

    void ExpectOneError(const CaptureLogSink& log, const std::string& file) {
        auto errors = log.Texts(LogLevel::Error);
        // Ends this helper if the count is wrong, so errors[0] below is read only when there is a
        // line.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // One error is already certain at this point, so a total of one means that no warning or
        // other message was captured beside it.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = errors[0];
        if (GetParam().namesOwnFile) {
            EXPECT_NE(line.find(file), std::string::npos) << line;
        }
        for (const std::string& m : GetParam().mentions)
            EXPECT_NE(line.find(m), std::string::npos) << m << " in: " << line;
    }

    // Must stay above world: members are built in the order of declaration and world's initialiser
    // calls content.Options(). Destruction runs in reverse, so the world goes before the folder
    // object.
    scenetest::ContentFolder content;
    World world{content.Options()};
};

class BadSceneTest : public BadDataTest {};
class BadCopyTest : public BadDataTest {};

TEST_P(BadSceneTest, FailsWholeAndTheOldSceneKeepsRunning) {
    const BadCase& c = GetParam();
    content.Scene("bad", c.scene.empty() ? "{\"objects\": [\n" + c.object.str() + "\n]}" : c.scene);
    ASSERT_EQ(world.LoadSceneNow("good"), std::nullopt);
    // Lets the good scene run a frame before the hooks are counted, so that its start-up hooks are
    // already behind it and cannot be mistaken for an effect of the bad load.
    world.Frame();
    Ref<GameObject> keeper(world.Find("Keeper"));
    const size_t objects = world.objectCount();
    const int hooks = g_watchHooks;
    // Awake, OnEnable and Start of Keeper's one watch. This also proves that the counter works,
    // without which an unchanged count further down would mean nothing.
    ASSERT_EQ(hooks, 3);

    // Created after the good scene has loaded, so that whatever that load logs does not count
    // towards the single line allowed.
    CaptureLogSink log;
    std::optional<std::string> error = world.LoadSceneNow("bad");
    ASSERT_NE(error, std::nullopt);
    ExpectOneError(log, "bad.json");
    // The caller gets the same text that was logged, not a shortened or reworded one.
    EXPECT_EQ(*error, log.Texts(LogLevel::Error)[0]);

    // The same total as before shows that no object from the bad file was left behind and that
    // none of the old scene's objects was removed.
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(world.rootTransforms().size(), 1u);
    EXPECT_EQ(world.sceneName(), "good");
    ASSERT_NE(keeper.get(), nullptr);
    // The reference still resolving is not enough, since an object may be marked for destruction
    // and still exist, so the mark is checked as well.
    EXPECT_FALSE(keeper->destroying());
    // A further frame gives delayed work a chance to show: a Start on a half-built object or an
    // OnDestroy on the old one would change the count compared next.
    world.Frame();
    EXPECT_EQ(g_watchHooks, hooks);
    EXPECT_EQ(keeper.get(), world.Find("Keeper"));
}

TEST_P(BadCopyTest, FailsWholeAndLeavesNothing) {
    // Written under a fixed name, so the error line is expected to name Bad.json, unless the case
    // puts the mistake in a nested template.
    content.Template("Bad", GetParam().object.str());
    // Has no components, so it adds nothing to the hook count. Its name also matters: the
    // ParentOutsideTheFile case points at a scene object called Keeper, which exists in both
    // tests, so the refusal is not for a missing object.
    GameObject& holder = world.CreateObject("Keeper");
    const size_t objects = world.objectCount();

    CaptureLogSink log;
    GameObject* copy = nullptr;
    // A bad template may be refused either by Load() or later by Instantiate(). Both ways leave
    // copy null and must log one line between them.
    if (auto tmpl = world.resources().Load("Bad")) {
        copy = Instantiate(world, *tmpl, &holder.transform());
    }
    EXPECT_EQ(copy, nullptr);
    ExpectOneError(log, "Bad.json");
    EXPECT_EQ(world.objectCount(), objects);
    // The copy was to be attached here, so a child left on the holder would reveal a partly built
    // one.
    EXPECT_EQ(holder.transform().childCount(), 0);
    world.Frame();
    EXPECT_EQ(g_watchHooks, 0);
}

// Replaces GoogleTest's default numbering, so a failing test is identified by its case name and
// keeps that name when entries are added or moved.
std::string CaseName(const ::testing::TestParamInfo<BadCase>& info) {
    return info.param.name;
}

// Takes the whole table, since an entry without a scene text gets one made from its object. Both
// suites can use the prefix Cases because the fixture name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Cases, BadSceneTest, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, BadCopyTest, ::testing::ValuesIn(CopyCases()), CaseName);

}  // namespace
