// A field's range and allowed values: what the registry tells an inspector is what the loader enforces,
// with the file, object and field named, and a refused value changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

using namespace engine;

// Feeds one component, whose three fields carry limits, through two entrances: a scene file loaded
// into a World, and a field's own read function called directly. Each scene is built by KnobScene,
// written to a fresh content folder and loaded with LoadSceneNow, then judged by the returned
// status and by what became of Dial. The registrations must be in place before a load, because a
// scene names the type by string.
class SceneTestKnob : public Component {
public:
    float volume = 0.5f;
    std::string mode = "loop";
    std::vector<int32_t> steps;
};

GOBBLE_REGISTER(SceneTestKnob) {
    GOBBLE_FIELD(volume).Range(0, 1);
    GOBBLE_FIELD(mode).Allowed({"loop", "once"});
    // On a list the range binds each element, not the length: [2, 12] is refused for the 12 at
    // index 1, while [1, 9] passes.
    GOBBLE_FIELD(steps).Range(1, 9);
}
GOBBLE_REGISTER_AT_LOAD(SceneTestKnob);

namespace {

// `fields` follows a comma in the JSON, so it must hold at least one "name": value pair; an empty
// string would leave malformed text.
std::string KnobScene(const std::string& fields) {
    return R"json({"objects": [{"name": "Dial", "components": [{"type": "SceneTestKnob", )json" + fields +
           "}]}]}";
}

struct BadValue {
    const char* fields;
    const char* says;
};

TEST(FieldLimits, AValueOutsideFailsTheLoadNamingFileObjectFieldAndLimit) {
    const std::vector<BadValue> table = {
        {R"("volume": 1.5)", "field 'volume': value 1.5 is outside 0..1"},
        {R"("volume": -0.25)", "field 'volume': value -0.25 is outside 0..1"},
        {R"("steps": [2, 12])", "field 'steps': [1]: value 12 is outside 1..9"},
        {R"("mode": "twice")", R"(field 'mode': "twice" is not one of "loop", "once")"},
        // A value of the wrong type is still the codec's to refuse.
        {R"("volume": "loud")", "field 'volume': expected a number"},
    };
    for (const BadValue& c : table) {
        scenetest::ContentFolder content;
        World world{content.Options()};
        content.Scene("dial", KnobScene(c.fields));
        CaptureLogSink log;
        Status loaded = world.LoadSceneNow("dial");
        ASSERT_FALSE(loaded.ok()) << c.fields;
        for (const std::string& part : {std::string("dial.json"), std::string("object 'Dial'"),
                                        std::string("SceneTestKnob"), std::string(c.says)}) {
            EXPECT_NE(loaded.error().find(part), std::string::npos) << part << " in: " << loaded.error();
        }
        // The refusal covers the whole load: Dial must not stay behind with only its good fields
        // set.
        EXPECT_EQ(world.Find("Dial"), nullptr) << c.fields;
    }
}

TEST(FieldLimits, BoundsAndAllowedValuesLoadAndShowInTheFieldsMetadata) {
    scenetest::ContentFolder content;
    World world{content.Options()};
    // Each number sits exactly on a bound, which proves both ends inclusive.
    content.Scene("edges", KnobScene(R"("volume": 1, "steps": [1, 9], "mode": "once")"));
    ASSERT_EQ(world.LoadSceneNow("edges"), std::nullopt);
    auto* knob = world.Find("Dial")->GetComponent<SceneTestKnob>();
    EXPECT_EQ(knob->volume, 1);
    EXPECT_EQ(knob->steps, (std::vector<int32_t>{1, 9}));
    EXPECT_EQ(knob->mode, "once");

    const TypeInfo* type = TypeRegistry::Find("SceneTestKnob");
    const FieldInfo* volume = type->FindField("volume");
    ASSERT_TRUE(volume->range);
    EXPECT_EQ(volume->range->min, 0);
    EXPECT_EQ(volume->range->max, 1);
    EXPECT_EQ(type->FindField("steps")->range->max, 9);
    EXPECT_EQ(type->FindField("mode")->allowed, (std::vector<std::string>{"loop", "once"}));
    // An inspector's edit goes through the same check, and a refused value changes nothing.
    LoadContext ctx(world, "inspector");
    EXPECT_NE(volume->read(*knob, Json(3), ctx), std::nullopt);
    EXPECT_EQ(knob->volume, 1);
    // A status of nullopt means success. 0.25 is exact in binary, so the float can be compared
    // with ==.
    EXPECT_EQ(volume->read(*knob, Json(0.25), ctx), std::nullopt);
    EXPECT_EQ(knob->volume, 0.25f);
}

}  // namespace
