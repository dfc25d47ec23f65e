// A shop cut down to what its components touch: the message label, the store balance keeper, one item
// of each kind with its store item and three controls, the preview model with its hats, renderers and
// animator, and the player character's customization lists.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include "economy/SaveKeys.h"
#include "economy/ShowTipsText.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/CustomPlayer.h"
#include "player/PlayerCustomization.h"
#include "shop/DressButton.h"
#include "shop/HatButton.h"
#include "shop/KickButton.h"
#include "shop/ShopItem.h"
#include "shop/ShortButton.h"
#include "shop/StoreManager.h"
#include "shop/victoryButton.h"

namespace shoptest {

using engine::GameObject;

// Idle, the two clips the character's items replace, and the preview's clip played while "Start" holds.
inline engine::AnimatorControllerRef RigController() {
    // The table has a single transition, so nothing in it leads from Custom back to Idle once
    // "Start" is cleared. Kick and Victory are listed as clips but have no state of their own.
    std::string error;
    auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": {"Start": "bool"},
      "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Kick", "length": 0.5},
                {"name": "Victory", "length": 1}, {"name": "Custom", "length": 1}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Custom", "clip": "Custom"}],
      "transitions": [{"from": "Idle", "to": "Custom", "when": [{"param": "Start", "is": true}]}]})"),
                                                  error);
    return c;
}

// Only the name is filled in. Every call allocates a new clip, so two clips with the same name are
// still different pointers.
inline engine::AnimationClipRef Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    return clip;
}

inline engine::MaterialPtr Material(const std::string& name) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    return m;
}

// Borrowed pointers into one model that MakeRig builds inside the scene's world; they are good
// only as long as that world is.
struct Rig {
    GameObject* root = nullptr;
    std::vector<GameObject*> hats;
    engine::MeshRenderer* dress = nullptr;
    engine::MeshRenderer* shorts = nullptr;
    engine::Animator* animator = nullptr;
};

// One purchasable item: its object with the button component, its store item and its three controls.
struct ItemObjects {
    // Carries both the button component and the store item, and is the parent of the three
    // controls below.
    GameObject* object = nullptr;
    ShopItem* item = nullptr;
    GameObject* buy = nullptr;
    GameObject* use = nullptr;
    GameObject* inUse = nullptr;
};

// The constructor wires everything while the player and the preview are inactive, and StartUp then
// activates them. A test can therefore change prefs or fields in between. The pointers handed out
// are borrowed from `world`.
class ShopScene {
public:
    // kHats sizes both rigs, while the other counts size the player's lists only. The item numbers
    // set in the constructor have to stay below these: hat 1 of 4, kick 2 of 5, pose 4 of 6, dress
    // 2 and shorts 3 of 4.
    static constexpr int kHats = 4, kKicks = 5, kPoses = 6, kDresses = 4;

    // Order matters here: MakeItem takes references to the store, the balance label and the
    // preview, so those have to exist before the first item is made.
    ShopScene() {
        GameObject& tipsPanel = world.CreateObject("Tips");
        tips = tipsPanel.AddComponent<ShowTipsText>();
        // TipsText takes the whole panel object in spite of its name; the label inside it goes
        // into `text`, which is what Tip() reads.
        tips->TipsText = engine::Ref(&tipsPanel);
        tips->text =
            engine::Ref(world.CreateObject("TipsLabel", &tipsPanel.transform()).AddComponent<engine::Text>());

        store = world.CreateObject("StoreManager").AddComponent<StoreManager>();
        balance = world.CreateObject("G_count").AddComponent<engine::Text>();

        GameObject& playerObject = world.CreateObject("Player");
        // Inactive from here on, so that the lists and renderers below are in place before StartUp
        // brings the player to life.
        playerObject.SetActive(false);
        player = MakeRig(playerObject);
        look = playerObject.AddComponent<PlayerCustomization>();
        for (GameObject* h : player.hats) look->HatMolds.emplace_back(h);
        for (int i = 0; i < kKicks; ++i) look->KickAnimClips.push_back(Clip("Kick" + std::to_string(i)));
        for (int i = 0; i < kPoses; ++i)
            look->VictoryAnim_Clips.push_back(Clip("Victory" + std::to_string(i)));
        for (int i = 0; i < kDresses; ++i) look->Dresses.push_back(Material("Cloth" + std::to_string(i)));
        look->DressRenderer = engine::Ref(player.dress);
        look->ShortRenderer = engine::Ref(player.shorts);

        GameObject& previewObject = world.CreateObject("CustomPlayer");
        previewObject.SetActive(false);
        preview = MakeRig(previewObject);
        custom = previewObject.AddComponent<CustomPlayer>();
        for (GameObject* h : preview.hats) custom->HatMolds.emplace_back(h);
        // The preview is linked to the player's object, not directly to its PlayerCustomization.
        custom->player = engine::Ref(&playerObject);
        custom->DressRenderer = engine::Ref(preview.dress);
        custom->ShortRenderer = engine::Ref(preview.shorts);

        // The digit in a name is the index into the customization list; the second argument is the
        // store id, a separate numbering. Kick2, for example, has index 2 and id 4.
        hat = MakeItem<HatButton>("Hat1", 1, "Hat1", [](HatButton& b) { b.Hatnumber = 1; });
        dress = MakeItem<DressButton>("Dress2", 2, "Dress2", [](DressButton& b) { b.number = 2; });
        shorts = MakeItem<ShortButton>("Short3", 3, "Short3", [](ShortButton& b) { b.number = 3; });
        kick = MakeItem<KickButton>("Kick2", 4, "Kick2", [](KickButton& b) { b.Kicknumber = 2; });
        // The kick's index is held by both the button and the store item, and the two have to
        // agree. The pose repeats this with VPosenumber 4.
        kick.item->Kicknumber = 2;
        // The victory pose's store item sits on the parent of the object with the button.
        pose = MakeItem<victoryButton>("Pose4", 5, "Pose4", [](victoryButton&) {});
        poseButton =
            world.CreateObject("PoseButton", &pose.object->transform()).AddComponent<victoryButton>();
        // This button does not go through MakeItem, so its price and balance label are set by
        // hand. The victoryButton that MakeItem put on the parent keeps its default number.
        poseButton->VPosenumber = 4;
        poseButton->BuyAmount = kPrice;
        poseButton->G_count = engine::Ref(balance);
        pose.item->VPosenumber = 4;
    }

    // The player and the preview start, as at the start of a level with the shop open.
    void StartUp() {
        // The player goes first because the preview refers to it. The frame afterwards lets both
        // update once before a test looks at them.
        look->gameObject().SetActive(true);
        custom->gameObject().SetActive(true);
        world.Frame();
    }

    // Reads the saved amount, not the balance label, so a test can compare the two.
    int32_t Coins() const { return world.prefs().GetInt(SaveKeys::kCoins); }
    int32_t Key(std::string_view key) const { return world.prefs().GetInt(key); }
    // Looks at the object's own flag only: a control under a hidden parent still counts as shown.
    bool Shown(GameObject* o) const { return o->activeSelf(); }
    // Gives the label's text whether or not the panel is showing.
    std::string Tip() const { return tips->text->text; }

    // Used for every button's BuyAmount and every store item's cost, so both sides of a purchase
    // name the same price.
    static constexpr int32_t kPrice = 300;

    // Mutable so that the const readers Coins and Key can reach the prefs through it.
    mutable engine::World world;
    ShowTipsText* tips = nullptr;
    StoreManager* store = nullptr;
    engine::Text* balance = nullptr;
    Rig player, preview;
    PlayerCustomization* look = nullptr;
    CustomPlayer* custom = nullptr;
    ItemObjects hat, dress, shorts, kick, pose;
    victoryButton* poseButton = nullptr;

private:
    Rig MakeRig(GameObject& root) {
        Rig rig;
        rig.root = &root;
        GameObject& model = world.CreateObject("Model", &root.transform());
        // The animator sits on the Model child, so code that starts from the root has to search
        // below it.
        rig.animator = model.AddComponent<engine::Animator>();
        rig.animator->SetController(RigController());
        for (int i = 0; i < kHats; ++i) {
            GameObject& h = world.CreateObject("Hat" + std::to_string(i), &model.transform());
            // Each hat is hidden by its own flag, so activating the root in StartUp does not
            // reveal any of them.
            h.SetActive(false);
            rig.hats.push_back(&h);
        }
        rig.dress = world.CreateObject("Dress", &model.transform()).AddComponent<engine::MeshRenderer>();
        rig.shorts = world.CreateObject("Shorts", &model.transform()).AddComponent<engine::MeshRenderer>();
        return rig;
    }

    // `set` fills in the field that differs between button kinds, after the shared ones, so it
    // could also override those.
    template <class B, class Set>
    ItemObjects MakeItem(const std::string& name, int32_t id, const std::string& key, Set set) {
        ItemObjects out;
        out.object = &world.CreateObject(name);
        B* button = out.object->AddComponent<B>();
        button->BuyAmount = kPrice;
        button->G_count = engine::Ref(balance);
        // Compiled in only for button types that have a customPlayer member, which lets one
        // template serve the kinds with and without a preview.
        if constexpr (requires { button->customPlayer; }) button->customPlayer = engine::Ref(custom);
        set(*button);
        out.item = out.object->AddComponent<ShopItem>();
        out.item->id = id;
        out.item->cost = kPrice;
        out.item->itemName = key;
        out.item->manager = engine::Ref(store);
        out.buy = &world.CreateObject("Buy", &out.object->transform());
        // Of the three controls only Buy gets a Button component; the other two are plain objects
        // whose visibility is all a test can read.
        out.buy->AddComponent<engine::Button>();
        out.use = &world.CreateObject("Use", &out.object->transform());
        out.inUse = &world.CreateObject("Using", &out.object->transform());
        out.item->buyButton = engine::Ref(out.buy);
        out.item->useButton = engine::Ref(out.use);
        out.item->usingButton = engine::Ref(out.inUse);
        return out;
    }
};

}  // namespace shoptest
