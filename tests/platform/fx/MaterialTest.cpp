// Materials and sprites as assets by path, renderers sharing a material until one asks for its own copy,
// colours by property name, and the scene data that names them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/fx/Sprite.h"
#include "platform/scene/ContentFolder.h"

using namespace engine;

namespace {

// Writes small material, scene and sprite files into a content folder and checks what the engine
// makes of them. The fixture's files exist before a test builds its world from the folder's
// options. The libraries then load by path and share what they loaded, renderers point at the
// shared material until material() is called, and scene data can name a material or spell one out.
class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() {
        content.Write(
            "materials/Tiles/Blue.json",
            R"({"color": [0, 0, 1], "emission": "#102030", "colors": {"_HorizonColor": [1, 1, 1, 0.5]}})");
        // Broken has too few colour components and Typo a member name the loader does not know, so
        // each fails with its own message.
        content.Write("materials/Broken.json", R"({"color": [0, 0]})");
        content.Write("materials/Typo.json", R"({"colour": [0, 0, 1]})");
    }
    scenetest::ContentFolder content;
};

TEST_F(MaterialTest, LoadsByPathOnceAndReadsItsColours) {
    World world(content.Options());
    MaterialLibrary& library = MaterialLibrary::Of(world);
    MaterialPtr blue = library.Load("Tiles/Blue");
    ASSERT_TRUE(blue);
    // The second load returns the same pointer, so an edit to a loaded material would reach each
    // renderer that shares it.
    EXPECT_EQ(library.Load("Tiles/Blue"), blue);
    EXPECT_EQ(blue->name, "Blue");
    // The file names no shader, and its three-number colour has no alpha, so the defaults apply:
    // Standard, and alpha 1.
    EXPECT_EQ(blue->shader, "Standard");
    EXPECT_EQ(blue->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(blue->emissionColor, Color::FromRgb8(0x10, 0x20, 0x30));
    // These two names answer from the material's own fields; _HorizonColor comes from the file's
    // colors table, and an unknown name gives no value instead of a default colour.
    EXPECT_EQ(blue->GetColor("_EmissionColor"), blue->emissionColor);
    EXPECT_EQ(blue->GetColor("_Color"), blue->color);
    EXPECT_EQ(blue->GetColor("_HorizonColor"), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(blue->GetColor("_Missing"), std::nullopt);
}

TEST_F(MaterialTest, BadOrMissingMaterialsGiveAnErrorNamingThem) {
    World world(content.Options());
    MaterialLibrary& library = MaterialLibrary::Of(world);
    struct Case {
        const char* path;
        const char* message;
    };
    // The last path would lead back to an existing file, but a path that climbs out of the
    // materials folder with .. is reported as not found.
    for (Case c : {Case{"Missing", "material 'Missing' not found"}, Case{"Broken", "color: expected"},
                   Case{"Typo", "unknown member 'colour'"}, Case{"../materials/Tiles/Blue", "not found"}}) {
        std::string error;
        EXPECT_FALSE(library.Load(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(MaterialTest, ARendererGetsItsOwnCopyOnFirstUseAndKeepsIt) {
    World world(content.Options());
    MaterialPtr blue = MaterialLibrary::Of(world).Load("Tiles/Blue");
    auto* tileA = world.CreateObject("TileA").AddComponent<MeshRenderer>();
    auto* tileB = world.CreateObject("TileB").AddComponent<MeshRenderer>();
    tileA->sharedMaterial = blue;
    tileB->sharedMaterial = blue;
    EXPECT_FALSE(tileA->hasOwnMaterial());

    // This call makes the copy and puts it in sharedMaterial, so later calls return the same
    // object. Even reading a colour through material() therefore ends the sharing.
    Material& own = tileA->material();
    own.color = Color::FromRgb8(255, 235, 4);
    EXPECT_EQ(&tileA->material(), &own) << "the same copy every time";
    EXPECT_EQ(tileA->sharedMaterial.get(), &own);
    EXPECT_EQ(own.name, "Blue (Instance)");
    EXPECT_EQ(blue->color, (Color{0, 0, 1, 1})) << "the shared material is untouched";
    EXPECT_EQ(tileB->sharedMaterial, blue);

    // By property name, on the copy only.
    own.SetColor("_EmissionColor", Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(own.emissionColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(blue->emissionColor, Color::FromRgb8(0x10, 0x20, 0x30));

    // Assigning a material puts it on as given; the next copy is made from it.
    tileA->SetMaterial(blue);
    EXPECT_FALSE(tileA->hasOwnMaterial());
    // Blue's own colour again, so the new copy does not carry over the edit made to the earlier
    // one.
    EXPECT_EQ(tileA->material().color, (Color{0, 0, 1, 1}));
    EXPECT_NE(&tileA->material(), &own);

    // A renderer without any material copies the default white one.
    auto* bare = world.CreateObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->material().color, (Color{1, 1, 1, 1}));
}

TEST_F(MaterialTest, SceneDataNamesMaterialsOrWritesThemInPlace) {
    // The three objects cover the forms a field can take: a material by library path or as an
    // object in place, a shape by name or by number, where 4 is read as Plane.
    content.Scene("look", R"({"objects": [
        {"name": "Tile",
         "components": [{"type": "MeshRenderer", "shape": "Cylinder", "material": "Tiles/Blue"}]},
        {"name": "Lamp", "components": [{"type": "MeshRenderer", "shape": "Sphere",
                                          "material": {"color": "#FF0000", "emission": [1, 1, 0]}}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": 4, "mesh": "Models/Floor"}]}]})");
    content.Scene(
        "badShape",
        R"({"objects": [{"name": "T", "components": [{"type": "MeshRenderer", "shape": "Pyramid"}]}]})");
    content.Scene(
        "badMaterial",
        R"({"objects": [{"name": "T", "components": [{"type": "MeshRenderer", "material": "Nope"}]}]})");

    World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("look"), std::nullopt);
    auto* tile = world.Find("Tile")->GetComponent<MeshRenderer>();
    EXPECT_EQ(tile->shape, PrimitiveShape::Cylinder);
    EXPECT_EQ(tile->sharedMaterial, MaterialLibrary::Of(world).Load("Tiles/Blue"));
    auto* lamp = world.Find("Lamp")->GetComponent<MeshRenderer>();
    EXPECT_EQ(lamp->shape, PrimitiveShape::Sphere);
    EXPECT_EQ(lamp->sharedMaterial->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(lamp->sharedMaterial->emissionColor, (Color{1, 1, 0, 1}));
    auto* floor = world.Find("Floor")->GetComponent<MeshRenderer>();
    EXPECT_EQ(floor->shape, PrimitiveShape::Plane);
    EXPECT_EQ(floor->mesh.path, "Models/Floor");

    // From here on a returned value means failure: LoadSceneNow gives an error text, or nullopt
    // when the scene loaded.
    CaptureLogSink log;
    EXPECT_TRUE(world.LoadSceneNow("badShape"));
    auto error = world.LoadSceneNow("badMaterial");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("material 'Nope' not found"), std::string::npos) << *error;
}

TEST(SpriteTest, SpritesAreFoundByPathWithTheirSizeInPixels) {
    scenetest::ContentFolder content;
    // The bytes stop after the start of the header chunk, with no image data, so the size has to
    // come from the header alone.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   1,   0x2c, 0,    0,    0,    64, 8, 6, 0,  0,   0};
    // The length is passed because the array holds zero bytes, at which a plain C string would
    // end.
    content.Write("sprites/UI/VibrationOn.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    content.Write("sprites/UI/Fake.png", "GIF89a");

    World world(content.Options());
    SpriteLibrary& sprites = SpriteLibrary::Of(world);
    SpritePtr on = sprites.Load("UI/VibrationOn");
    ASSERT_TRUE(on);
    EXPECT_EQ(on->name, "VibrationOn");
    EXPECT_EQ(on->width, 300);
    EXPECT_EQ(on->height, 64);
    EXPECT_EQ(sprites.Load("UI/VibrationOn.png"), sprites.Load("UI/VibrationOn.png"));
    EXPECT_EQ(sprites.Load("UI/Fake")->width, 0) << "not a PNG: known, of unknown size";
    std::string error;
    EXPECT_FALSE(sprites.Load("UI/Missing", &error));
    EXPECT_EQ(error, "sprite 'UI/Missing' not found");
}

}  // namespace
