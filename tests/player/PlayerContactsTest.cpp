// The runner's contacts and timed sequences on a small rig: the player under its follower with a ground
// tile, the screen manager with its panels, the sound manager on a recording output, and the boss-fight
// object with its health bar and result panel.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioManager_New.h"
#include "boss/Bmoveup.h"
#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "flow/ScoreUI.h"
#include "level/SwordSoldier.h"
#include "level/Wallparent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"
#include "player/RageBar.h"
#include "player/WallRunTable.h"

using namespace engine;

namespace {

// The float just below the double 1.1 (1.1f itself is the float nearest to it, and lies above it).
const float kJustBelow = std::nextafter(1.1f, 0.0f);

// Holds a small world in which the tests hand contacts to the player directly and then let frames
// pass to watch its timed sequences. A contact's immediate effects can be read straight after
// Enter or Hit; delayed ones need Run. Tests with several cases either call Build for each case,
// when a death or a running sequence would carry over, or reset the few values they use.
class ContactRig : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    // A fresh world with the whole rig.
    void Build() {
        // Replacing the world destroys the one before it with everything in it. Build sets the
        // pointer members again, but a reference or pointer a test took from the old world is dead
        // after this.
        w = std::make_unique<World>();
        audio = AudioSystem::Of(*w).SetOutput(std::make_unique<RecordingAudioOutput>());
        GameObject& soundObj = w->CreateObject("SoundManager");
        // The object stays inactive until its source and clips are assigned, so its enabling finds
        // them in place. The screen manager and the player below are wired in the same way.
        soundObj.SetActive(false);
        AudioSource* source = soundObj.AddComponent<AudioSource>();
        sound = soundObj.AddComponent<AudioManager_New>();
        sound->audSource = Ref<AudioSource>(source);
        sound->gameover = AudioClips::Make("gameover", 1);
        sound->CrunchSound = AudioClips::Make("crunch", 0.2f);
        sound->BombCollectSound = AudioClips::Make("bomb", 0.2f);
        sound->CoinCollectSound = AudioClips::Make("coin", 0.2f);
        sound->FruitChange = AudioClips::Make("change", 0.2f);
        sound->JumpPad = AudioClips::Make("jumppad", 0.2f);
        sound->GunSound = AudioClips::Make("gun", 0.2f);
        soundObj.SetActive(true);

        GameObject& ground = w->CreateObject("Ground");
        ground.tag = "Ground";
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>()->size = {20, 1, 40};

        // The boss-fight object straight ahead, within the gun's 3-unit ray.
        bossObj = &w->CreateObject("BossFight");
        bossObj->tag = "Target";
        bossObj->transform().SetPosition({0, 0, 2});
        bossObj->AddComponent<BoxCollider>()->size = {2, 4, 1};
        bar = bossObj->AddComponent<CHealth>();
        fighter = bossObj->AddComponent<Enemy_Boss>();
        fighter->GrowText = Label("GrowText");
        fighter->CoinTxt = Label("CoinTxt");
        fighter->KeyCount = Label("KeyCount");
        fighter->Total = Label("Total");
        fighter->BossStregth = Label("BossStregth");
        fighter->ChestSlider = Ref<Slider>(w->CreateObject("ChestSlider").AddComponent<Slider>());
        fighter->deathCanvas = Panel("ResultPanel");
        fighter->Claim = Panel("Claim");
        claimButton = fighter->Claim->AddComponent<Button>();
        // Off at the start, so that the endings can be seen to turn it on.
        claimButton->interactable = false;
        fighter->camDupli = Panel("CamDupli");

        GameObject& uiObj = w->CreateObject("ScoreUI");
        uiObj.SetActive(false);
        ui = uiObj.AddComponent<ScoreUI>();
        ui->dead = Panel("dead");
        ui->dead1 = Panel("dead1");
        ui->Fight = Panel("Fight");
        ui->Keyspanel = Panel("Keyspanel");
        ui->GrowCount = Label("GrowCount");
        ui->CoinCount = Label("CoinCount");
        uiObj.SetActive(true);

        GameObject& pathObj = w->CreateObject("PlayerPath");
        follower = pathObj.AddComponent<PathFollower>();
        // The follower stands still, which keeps the player at its place near the boss. Tests that
        // check whether a contact stops the track set a speed of their own.
        follower->speed = 0;
        GameObject& playerObj = w->CreateObject("Player", &pathObj.transform());
        playerObj.tag = "Player";
        playerObj.layer = PlayerLayers::kWallBreakerLayer;
        playerObj.SetActive(false);
        GameObject& feet = w->CreateObject("GroundCheck", &playerObj.transform());
        feet.transform().SetLocalPosition({0, 0.1f, 0});
        GameObject& spawn = w->CreateObject("Spawn");
        spawn.transform().SetPosition({0, 0.05f, 0});
        body = playerObj.AddComponent<RigidBody>();
        // A kinematic body is not moved by gravity or collisions, so it stays put while the tests
        // call the contact handlers. The jump test switches this off because it reads the
        // velocity.
        body->isKinematic = true;
        health = playerObj.AddComponent<PHealth>();
        anim = playerObj.AddComponent<Animator>();
        player = playerObj.AddComponent<PlayerController>();
        player->Boss = Ref<GameObject>(bossObj);
        player->scoreUI = Ref<ScoreUI>(ui);
        player->GroundCheck = Ref<GameObject>(&feet);
        player->SpawnLevelPoints = {Ref<GameObject>(&spawn)};
        player->TapTapText = Panel("TapTapText");
        player->WinLevel = Panel("WinLevel");
        player->SupermanTime = 3;
        playerObj.SetActive(true);
        // One frame lets the components start up with their wiring complete. The recording is
        // cleared after it, so sound counts begin at zero for the test.
        w->Frame();
        audio->Clear();
    }

    Ref<Text> Label(const std::string& name) { return Ref<Text>(w->CreateObject(name).AddComponent<Text>()); }
    // Panels begin hidden, so one that is shown later was opened by the code under test.
    Ref<GameObject> Panel(const std::string& name) {
        GameObject& o = w->CreateObject(name);
        o.SetActive(false);
        return Ref<GameObject>(&o);
    }

    // A trigger volume with a tag, on a named layer ("" for the default layer).
    GameObject& Volume(const std::string& tag, std::string_view layer = "", Transform* parent = nullptr) {
        GameObject& o = w->CreateObject(tag, parent);
        o.tag = tag;
        if (!layer.empty()) o.layer = w->layers().NameToLayer(layer);
        // Far from the player, which stands near the origin, so that physics does not report the
        // contact as well and each effect is counted once, from the handler call.
        o.transform().SetPosition({0, 0, 30});
        o.AddComponent<BoxCollider>()->isTrigger = true;
        return o;
    }
    // Calls the handler without a physics step, so the order of calls in a test is the order of
    // the contacts, and the result can be read on the next line.
    void Enter(GameObject& o) { player->OnTriggerEnter(*o.GetComponent<Collider>()); }
    void Leave(GameObject& o) { player->OnTriggerExit(*o.GetComponent<Collider>()); }
    // Fills in only the object and its collider; the other fields of the collision keep their
    // defaults. A handler that came to read one of those would need it set here.
    void Hit(GameObject& o) {
        Collision c;
        c.gameObject = &o;
        c.collider = o.GetComponent<Collider>();
        player->OnCollisionEnter(c);
    }
    void SetScale(float s) { player->transform().SetLocalScale({s, s, s}); }
    void ExpectScale(float s) {
        Vec3 v = player->transform().localScale();
        EXPECT_FLOAT_EQ(v.x, s);
        EXPECT_FLOAT_EQ(v.y, s);
        EXPECT_FLOAT_EQ(v.z, s);
    }
    // Frames until `seconds` of game time have passed.
    void Run(float seconds) { w->RunFrames(static_cast<int>(std::lround(seconds * 60))); }
    // Reads the object's own switch and not that of its parents. An empty or destroyed reference
    // counts as hidden.
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }

    std::unique_ptr<World> w;
    // The audio system owns the output, so this pointer lasts only as long as the current world.
    RecordingAudioOutput* audio = nullptr;
    AudioManager_New* sound = nullptr;
    GameObject* bossObj = nullptr;
    CHealth* bar = nullptr;
    Enemy_Boss* fighter = nullptr;
    Button* claimButton = nullptr;
    ScoreUI* ui = nullptr;
    PathFollower* follower = nullptr;
    RigidBody* body = nullptr;
    PHealth* health = nullptr;
    Animator* anim = nullptr;
    PlayerController* player = nullptr;
};

// The limit is compared with the size before the step, so one step may go past it: at 2.0 the
// player still grows to 2.1, and at 2.1 it stays. Downwards, 0.5 still goes to 0.4 and 0.4 stays.
// Rage moves by 32 up or down only in the rows where the size changes, while a right fruit is
// counted even at the limit.
TEST_F(ContactRig, GrowthIsBoundedBeforeTheStep) {
    struct Case {
        const char* what;
        float scale;
        std::string name;  // the chosen fruit kind
        const char* tag;
        std::string_view layer;
        bool superman;
        float expected;
        float rage;
        int growScore;
        const char* clip;
    };
    const Case cases[] = {
        {"right fruit at maxGrow", 2.0f, "Apple", "Apple", PlayerLayers::kCollectables, false, 2.1f, 32, 1,
         "crunch"},
        {"right fruit above maxGrow", 2.1f, "Apple", "Apple", PlayerLayers::kCollectables, false, 2.1f, 0, 1,
         "crunch"},
        {"Goat before any changer", 1.0f, "", "Goat", PlayerLayers::kCollectables, false, 1.1f, 32, 1,
         "crunch"},
        {"fruit before any changer", 1.0f, "", "Apple", PlayerLayers::kCollectables, false, 0.9f, -32, 0,
         "bomb"},
        {"wrong fruit at minGrow", 0.5f, "Apple", "Banana", PlayerLayers::kCollectables, false, 0.4f, -32, 0,
         "bomb"},
        {"wrong fruit below minGrow", 0.4f, "Apple", "Banana", PlayerLayers::kCollectables, false, 0.4f, 0, 0,
         "bomb"},
        {"wrong fruit in superman mode", 1.0f, "Apple", "Banana", PlayerLayers::kCollectables, true, 1.0f, 0,
         0, "bomb"},
        {"small soldier at minGrow", 0.5f, "Apple", "soldier", "", false, 0.4f, -32, 0, "bomb"},
        {"small soldier in superman mode", 1.0f, "Apple", "soldier", "", true, 1.0f, 0, 0, "bomb"},
    };
    // The cases share one rig, so each sets again the values that the one before may have changed.
    // A new field that contacts change has to be reset here too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetScale(c.scale);
        player->Name = c.name;
        player->SuperManEffect = c.superman;
        player->GrowScore = 0;
        RageBar::Rage(*w) = 0;
        audio->Clear();
        GameObject& fruit = Volume(c.tag, c.layer);
        Enter(fruit);
        ExpectScale(c.expected);
        EXPECT_FLOAT_EQ(RageBar::Rage(*w), c.rage);
        EXPECT_EQ(player->GrowScore, c.growScore);
        EXPECT_EQ(audio->StartCount(c.clip), 1);
        EXPECT_TRUE(fruit.destroying()) << "eaten or squashed either way";
        EXPECT_FALSE(PlayerController::Vib(*w));
    }
    // The label still holds the text from the last right fruit: the rows after it reset GrowScore
    // to 0 without a fruit being counted, and so do not rewrite the label.
    EXPECT_EQ(ui->GrowCount->text, "1");
}

TEST_F(ContactRig, AFruitOfAnotherLayerThatDoesNotMatchDoesNothing) {
    SetScale(1.0f);
    player->Name = "Apple";
    // On the default layer a tag that differs from the chosen kind means nothing. It is the
    // collectables layer that makes the same object a wrong fruit, which is squashed and costs a
    // step.
    GameObject& prop = Volume("Banana");
    Enter(prop);
    ExpectScale(1.0f);
    EXPECT_FALSE(prop.destroying());
}

TEST_F(ContactRig, ChangersChooseTheFruitOnTheirLayerOnly) {
    const std::pair<const char*, const char*> changers[] = {
        {"Apple_Changer", "Apple"},           {"Banana_Changer", "Banana"},
        {"G_Apple_Changer", "G_Apple"},       {"PineApple_Changer", "PineApple"},
        {"Strawberry_Changer", "Strawberry"}, {"WaterMelon_Changer", "WaterMelon"},
    };
    for (const auto& [tag, kind] : changers) {
        GameObject& changer = Volume(tag, PlayerLayers::kFruitsColor);
        Enter(changer);
        EXPECT_EQ(player->Name, kind);
        EXPECT_TRUE(changer.destroying());
    }
    EXPECT_EQ(audio->StartCount("change"), 6);

    GameObject& offLayer = Volume("Banana_Changer");
    Enter(offLayer);
    // The last changer of the table chose WaterMelon, so finding it here shows that the Banana
    // changer off its layer was ignored.
    EXPECT_EQ(player->Name, "WaterMelon");
    EXPECT_FALSE(offLayer.destroying());
    // The layer alone is not enough either: a tag outside the six known ones leaves the object in
    // place.
    GameObject& unknown = Volume("Cherry_Changer", PlayerLayers::kFruitsColor);
    Enter(unknown);
    EXPECT_FALSE(unknown.destroying());
}

TEST_F(ContactRig, AWrongFruitGoesOnToTheLaterRules) {
    SetScale(1.0f);
    player->Name = "Apple";
    // Content error on purpose: a coin on the fruit layer is squashed as a wrong fruit and still counted.
    GameObject& coin = Volume("coin", PlayerLayers::kCollectables);
    Enter(coin);
    ExpectScale(0.9f);
    EXPECT_EQ(player->CoinScore, 1);
    EXPECT_EQ(ui->CoinCount->text, "1");

    // A wrong fruit and a changer met in the same step: the next fruit of that kind grows the player.
    Enter(Volume("Banana", PlayerLayers::kCollectables));
    // The order matters: the first banana is met while Apple is chosen and costs a step, 0.9 to
    // 0.8. Only then does the changer make Banana the right kind, so the second one brings the
    // size back to 0.9.
    Enter(Volume("Banana_Changer", PlayerLayers::kFruitsColor));
    ExpectScale(0.8f);
    Enter(Volume("Banana", PlayerLayers::kCollectables));
    ExpectScale(0.9f);
    EXPECT_EQ(player->GrowScore, 1);
}

TEST_F(ContactRig, WallsBreakFromTheFloatNearestOnePointOne) {
    struct Case {
        float scale;
        bool breaks;
    };
    // The two middle sizes are neighbouring floats, which puts the limit between them: 1.1f breaks
    // the wall and the next float below it does not.
    for (Case c : {Case{1.0f, false}, Case{kJustBelow, false}, Case{1.1f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.scale);
        Build();
        SetScale(c.scale);
        GameObject& parentObj = w->CreateObject("WallParent");
        parentObj.AddComponent<Wallparent>();
        // The reference turns empty once the object is destroyed, so it can still be tested
        // afterwards, when a plain pointer would dangle.
        Ref<GameObject> parent(&parentObj);
        GameObject& wall = Volume("wall", "", &parentObj.transform());
        player->gameObject().AddComponent<ImpulseSource>();
        // Set beforehand so that its clearing can be seen: a broken wall resets the pose within
        // 0.35 s, and a fatal one leaves it as it was.
        anim->SetBool(PlayerAnim::kWallhit, true);
        Enter(wall);
        EXPECT_EQ(wall.destroying(), c.breaks);
        EXPECT_EQ(player->playerdead, !c.breaks) << "too small: the ordinary death";
        EXPECT_EQ(ImpulseManager::Of(*w).activeCount(), c.breaks ? 1u : 0u) << "a broken wall shakes the camera";
        Run(0.35f);
        EXPECT_EQ(anim->GetBool(PlayerAnim::kWallhit), !c.breaks);
        // The checks stand on either side of 2 s: the parent is still there after 0.35 + 1.5 =
        // 1.85 s and gone by 2.15 s.
        Run(1.5f);
        EXPECT_TRUE(parent);
        Run(0.3f);
        EXPECT_EQ(!parent, c.breaks) << "a broken wall's parent goes 2 s later";
    }
}

TEST_F(ContactRig, OnTheGlideAndInTheBonusLevelEveryWallBreaksAndItsParentStays) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus level" : "glide");
        Build();
        LoadLevel::isBonus(*w) = bonus;
        player->trans = !bonus;
        // Well under the 1.1 that a wall asks for elsewhere, so the wall breaks here because of
        // the glide or the bonus level and not because of the size.
        SetScale(0.6f);
        GameObject& parentObj = w->CreateObject("WallParent");
        parentObj.AddComponent<Wallparent>();
        Ref<GameObject> parent(&parentObj);
        GameObject& wall = Volume("wall", "", &parentObj.transform());
        player->gameObject().AddComponent<ImpulseSource>();
        Enter(wall);
        EXPECT_TRUE(wall.destroying());
        EXPECT_FALSE(player->playerdead);
        EXPECT_EQ(ImpulseManager::Of(*w).activeCount(), 1u) << "a broken wall shakes the camera";
        // Longer than the 2 s after which an ordinary broken wall loses its parent.
        Run(3);
        EXPECT_TRUE(parent);
    }
}

TEST_F(ContactRig, SwordSoldiersAreBeatenAboveOnePointOne) {
    struct Case {
        float scale;
        bool beaten;
    };
    for (Case c : {Case{1.0f, false}, Case{kJustBelow, false}, Case{1.1f, true}}) {
        SCOPED_TRACE(c.scale);
        Build();
        SetScale(c.scale);
        GameObject& soldierObj = w->CreateObject("Soldier");
        Animator* soldierAnim = soldierObj.AddComponent<Animator>();
        SwordSoldier* soldier = soldierObj.AddComponent<SwordSoldier>();
        // The contact is with the blade, a child object, yet its effects show on the soldier above
        // it, so the handler depends on this parent link.
        GameObject& blade = Volume("SwordSoldier", "", &soldierObj.transform());
        Enter(blade);
        EXPECT_EQ(soldier->speed, 0) << "the patrol stops either way";
        EXPECT_TRUE(soldierAnim->GetBool("SwordHit"));
        EXPECT_EQ(soldierAnim->GetTrigger("death"), c.beaten);
        EXPECT_EQ(anim->GetBool(PlayerAnim::kAttackSoldier), c.beaten);
        // A player that is too small does not die at the contact itself. The death follows within
        // 0.35 s, so a check made straight after the contact would miss it.
        EXPECT_FALSE(player->playerdead);
        Run(0.35f);
        EXPECT_EQ(player->playerdead, !c.beaten);
        EXPECT_EQ(anim->GetBool(PlayerAnim::kAttackSoldier), c.beaten) << "the swing pose lasts 0.5 s";
        // 0.35 + 0.2 = 0.55 s, just past the half second of the pose.
        Run(0.2f);
        EXPECT_FALSE(anim->GetBool(PlayerAnim::kAttackSoldier));
    }
}

TEST_F(ContactRig, ABladeHurtsOnceAndNotInTheBonusLevel) {
    struct Case {
        const char* what;
        float scale;
        bool bonus;
        float expected;
    };
    // A blade takes two steps of 0.1, and only from a size of at least 0.6: 1.0 goes to 0.8 and
    // 0.6 to 0.4, while 0.55 is spared. In the bonus level the size stays as it is.
    const Case cases[] = {
        {"ordinary", 1.0f, false, 0.8f},
        {"at minGrow + Grow", 0.5f + 0.1f, false, 0.4f},
        {"below minGrow + Grow", 0.55f, false, 0.55f},
        {"bonus level", 1.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLevel::isBonus(*w) = c.bonus;
        SetScale(c.scale);
        GameObject& blade = Volume("MovingBlades");
        Hit(blade);
        ExpectScale(c.expected);
        // Losing the tag is what makes the blade hurt once: the second hit below meets an untagged
        // object and matches no rule.
        EXPECT_EQ(blade.tag, "Untagged");
        EXPECT_TRUE(anim->GetBool(PlayerAnim::kStumbleHit)) << "stumbles in every case";
        Hit(blade);
        ExpectScale(c.expected);
        // Waits out the stumble, which also leaves the pose cleared for the next case on the same
        // rig.
        Run(0.55f);
        EXPECT_FALSE(anim->GetBool(PlayerAnim::kStumbleHit));
    }
}

TEST_F(ContactRig, AnObstacleKillsOnlyALivePlayerOutsideSupermanMode) {
    struct Case {
        bool dead;
        bool superman;
        bool kills;
    };
    // An obstacle needs both flags off to kill. The second and third case set one each, so either
    // is shown to be enough to prevent it.
    for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << ", superman " << c.superman);
        Build();
        // Set so that a kill can be seen to clear it; in the other two cases the run goes on.
        player->gamestarted = true;
        player->playerdead = c.dead;
        player->SuperManEffect = c.superman;
        Hit(Volume("Obstracle"));
        EXPECT_EQ(anim->GetBool(PlayerAnim::kDeath), c.kills);
        EXPECT_EQ(player->gamestarted, !c.kills);
        Run(1.05f);
        EXPECT_EQ(Shown(ui->dead), c.kills) << "the obstacle death screen";
        EXPECT_EQ(audio->StartCount("gameover"), 0);
    }
}

TEST_F(ContactRig, DeathsChooseTheirScreenByTheBossPeriod) {
    struct Case {
        const char* how;
        int level;
        int bossLevelNumber;
        float seconds;
        bool bossScreen;  // `dead` (death or Boss_death) rather than `dead1`
        bool gameOver;
    };
    // The boss screen belongs to a Level one short of a multiple of BossLevelNumber, as 4 and 9
    // are with 5. A BossLevelNumber of 0 means no boss period, and a hole leads to the ordinary
    // screen even at Level 4. The game-over sound goes with the ordinary screen.
    const Case cases[] = {
        {"health", 4, 5, 2.2f, true, false},  {"health", 5, 5, 2.2f, false, true},
        {"health", 4, 0, 2.2f, false, true},  {"soldier", 9, 5, 2.5f, true, false},
        {"soldier", 3, 5, 2.5f, false, true}, {"hole", 4, 5, 1.5f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.how << " at Level " << c.level << ", BossLevelNumber " << c.bossLevelNumber);
        Build();
        w->prefs().SetInt(SaveKeys::kLevel, c.level);
        bar->BossLevelNumber = c.bossLevelNumber;
        // Under the 1.1 needed to beat a sword soldier, so that contact is a death.
        SetScale(1.0f);
        // No contact is made here: the frames run below have to notice the empty health. The other
        // two deaths start from the handler.
        if (std::string_view(c.how) == "health") health->currentHealth = 0;
        if (std::string_view(c.how) == "soldier") Enter(Volume("SwordSoldier"));
        if (std::string_view(c.how) == "hole") Hit(Volume("Hole"));
        // The screen must come within 0.05 s of the given time: for 2.2 s nothing may show at 2.15
        // s, and the screen must be up by 2.25 s.
        Run(c.seconds - 0.05f);
        EXPECT_FALSE(Shown(ui->dead) || Shown(ui->dead1)) << "not yet";
        Run(0.1f);
        EXPECT_EQ(Shown(ui->dead), c.bossScreen);
        EXPECT_EQ(Shown(ui->dead1), !c.bossScreen);
        EXPECT_EQ(audio->StartCount("gameover"), c.gameOver ? 1 : 0);
        EXPECT_TRUE(player->playerdead);
    }
}

TEST_F(ContactRig, AHoleDropsTheBodyAndTheMainCameraWatchesTheFollower) {
    GameObject& camObj = w->CreateObject("vcam1");
    player->vcam1 = Ref<VirtualCamera>(camObj.AddComponent<VirtualCamera>());
    GameObject& hole = Volume("Hole");
    Hit(hole);
    EXPECT_FALSE(hole.activeSelf());
    // The rig starts with a kinematic body, so this change is what lets gravity take it down the
    // hole.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kFallDown));
    // The follower stays at the height of the track, so the camera does not sink with the falling
    // player.
    EXPECT_EQ(player->vcam1->follow.get(), &follower->gameObject());
    EXPECT_EQ(player->vcam1->lookAt.get(), &follower->gameObject());
}

TEST_F(ContactRig, TheJumpLaunchesWhileInsideThenExtraGravityPulls) {
    // A kinematic body would ignore the launch velocity. Its own gravity is turned off so that the
    // pull added by the player can be measured alone.
    body->isKinematic = false;
    body->useGravity = false;
    GameObject& pad = Volume("jump");
    Enter(pad);
    EXPECT_TRUE(player->jump2);
    EXPECT_TRUE(player->JumpAnim);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kStartJump));
    EXPECT_EQ(audio->StartCount("jumppad"), 1);
    // The contact only sets the flags; the upward speed of 30 is applied in the frame that
    // follows.
    w->Frame();
    EXPECT_FLOAT_EQ(body->velocity().y, 30);
    Leave(pad);
    EXPECT_FALSE(player->jump);
    w->Frame();
    // Without the body's own gravity only the extra pull is left: gravity × (2 - 1) per second.
    float g = PhysicsSystem::Of(*w).gravity().y;
    EXPECT_NEAR(body->velocity().y, 30 + g / 60, 0.05f);
}

TEST_F(ContactRig, PickUpsCountWithTheirLabels) {
    // The count goes 1, 2, 3 and then stays at 3 for the spare key, which is removed all the same.
    ui->Keys = 1;
    GameObject& key = Volume("key");
    Enter(key);
    EXPECT_EQ(ui->Keys, 2);
    EXPECT_TRUE(Shown(ui->Keyspanel));
    EXPECT_TRUE(key.destroying());
    // Keys stop at the chest's three: one more is taken but pays nothing.
    Enter(Volume("key"));
    GameObject& spare = Volume("key");
    Enter(spare);
    EXPECT_EQ(ui->Keys, 3);
    EXPECT_TRUE(spare.destroying());
    for (int i = 0; i < 3; ++i) Enter(Volume("coin"));
    EXPECT_EQ(player->CoinScore, 3);
    EXPECT_EQ(ui->CoinCount->text, "3");
    // Three keys and three coins share this sound, and the spare key plays it too.
    EXPECT_EQ(audio->StartCount("coin"), 6);
}

TEST_F(ContactRig, SupermanModeAndTheGlideEndIt) {
    Enter(Volume("Obstacle"));
    EXPECT_TRUE(player->SuperManEffect);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kSuperman));
    Run(1);
    Enter(Volume("Trans_End"));
    EXPECT_TRUE(player->trans);
    // The contact sets `trans` at once, but the mode is ended by the next frame's update, so one
    // frame has to run before the check.
    w->Frame();
    EXPECT_FALSE(player->SuperManEffect) << "ends in the frame after the glide starts";
}

TEST_F(ContactRig, TheFightStartsOnTheBossCollision) {
    follower->speed = 8;
    player->gamestarted = true;
    Hit(*bossObj);
    EXPECT_EQ(follower->speed, 0);
    EXPECT_FALSE(player->gamestarted);
    EXPECT_TRUE(fighter->SpdUp);
    EXPECT_TRUE(Shown(ui->Fight));
    EXPECT_TRUE(Shown(player->TapTapText));
    EXPECT_TRUE(player->waitPAnim);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kStartFight));
    EXPECT_FALSE(player->boss) << "no boss spawned: nothing to start, and no fault";
    // The later stage of the fight opens 2 s after the contact: not yet at 1.95 s, and open by
    // 2.05 s.
    Run(1.95f);
    EXPECT_FALSE(player->OnWallhit);
    Run(0.1f);
    EXPECT_TRUE(player->OnWallhit);
    EXPECT_TRUE(body->isKinematic);
}

// The runner touches the beaten boss again as it is knocked away: the fight is over and stays over.
TEST_F(ContactRig, TheFightPromptGoesWithTheWinAndABeatenBossStartsNoSecondFight) {
    // Both components share one prompt, so the check below covers it whichever of them hides it.
    fighter->TapTapText = player->TapTapText;
    bar->Boss = Ref<Enemy_Boss>(fighter);
    follower->speed = 8;
    Hit(*bossObj);
    ASSERT_TRUE(Shown(player->TapTapText));
    // Less than the 19 that the final kick takes, so this tap becomes the winning one.
    bar->currentHealth = 18.9f;
    player->StartSequence(player->Damage());
    // The kick lands 1 s after the tap, so the win has been handled by now.
    Run(1.1f);
    ASSERT_FALSE(Shown(ui->Fight));
    ASSERT_FALSE(Shown(player->TapTapText));
    // A speed other than 0 works as a marker: a second fight would stop the follower as the first
    // one did.
    follower->speed = 3;
    Hit(*bossObj);
    EXPECT_FALSE(Shown(ui->Fight));
    EXPECT_FALSE(Shown(player->TapTapText));
    EXPECT_FALSE(fighter->SpdUp);
    EXPECT_EQ(follower->speed, 3);
}

TEST_F(ContactRig, BlowsFollowTruncNineMinusTheScale) {
    struct Case {
        float scale;
        float drop;
    };
    // The blow grows with the size in jumps: 1.29 still takes 5, 1.3 already takes 13, and 2.5
    // takes 14.
    for (Case c : {Case{1.0f, 5}, Case{1.29f, 5}, Case{1.3f, 13}, Case{2.0f, 13}, Case{2.5f, 14}}) {
        SCOPED_TRACE(c.scale);
        SetScale(c.scale);
        // Refilled for each case so that the blow stays far from the final one, which runs a
        // different sequence.
        bar->currentHealth = 100;
        player->waitPAnim = true;
        player->animcount = 1;
        player->StartSequence(player->Damage());
        // Starting the sequence runs it up to its first wait, so the ordinary blow has landed
        // before any frame passes.
        EXPECT_FLOAT_EQ(bar->currentHealth, 100 - c.drop);
        // This flag is the gate between blows: it closes while one is under way and opens again
        // within 0.1 s.
        EXPECT_FALSE(player->waitPAnim);
        EXPECT_TRUE(anim->GetBool(PlayerAnim::kPunch));
        EXPECT_EQ(player->animcount, 0);
        Run(0.1f);
        EXPECT_TRUE(player->waitPAnim);
        EXPECT_FALSE(anim->GetBool(PlayerAnim::kPunch));
    }
    // Beaten by the boss: no blow, the gate stays as it was.
    fighter->Playerdead = true;
    bar->currentHealth = 100;
    player->StartSequence(player->Damage());
    EXPECT_FLOAT_EQ(bar->currentHealth, 100);
    // Still open from the last case: the sequence left without closing it.
    EXPECT_TRUE(player->waitPAnim);
}

TEST_F(ContactRig, TheFinalKickLandsASecondAfterTheTapAndWinsHalfASecondLater) {
    CaptureLogSink log;
    // The bar's own death dispatch would reset the value this test reads.
    bar->SetEnabled(false);
    // Just under the kick's 19, so the tap is taken as the final one. `bossdead` is set at once,
    // although the bar keeps its value until the kick lands.
    bar->currentHealth = 18.9f;
    player->waitPAnim = true;
    player->StartSequence(player->Damage());
    EXPECT_TRUE(player->bossdead);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kKick));
    Run(0.95f);
    EXPECT_FLOAT_EQ(bar->currentHealth, 18.9f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(bar->currentHealth, 18.9f - 19);
    EXPECT_TRUE(Shown(player->WinLevel));
    EXPECT_FALSE(anim->GetBool(PlayerAnim::kKick));
    // Compares the whole list of errors, so another error logged since the capture began would
    // fail the test too.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"LevelCOmplete"});
    EXPECT_FALSE(anim->GetTrigger(PlayerAnim::kWon));
    // The win follows the kick by half a second: no trigger yet at 0.95 + 0.1 + 0.4 = 1.45 s, and
    // set by 1.55 s.
    Run(0.4f);
    EXPECT_FALSE(anim->GetTrigger(PlayerAnim::kWon));
    Run(0.1f);
    EXPECT_TRUE(anim->GetTrigger(PlayerAnim::kWon));
}

TEST_F(ContactRig, HoldingTheFingerInTheGunFightFiresOneShotPerFrame) {
    player->OnWallhit = true;
    player->isFiring = true;
    Input& input = Input::Of(*w);
    input.PushTouchDown(0, {100, 100});
    // Shots are compared with the frames in which the input reported a touch, not with the loop
    // count, because the frame that handles the release may still report one.
    int framesWithTouch = 0;
    for (int i = 0; i < 8; ++i) {
        w->Frame();
        if (input.touchCount() > 0) ++framesWithTouch;
    }
    input.PushTouchUp(0, {100, 100});
    w->Frame();
    if (input.touchCount() > 0) ++framesWithTouch;
    // A shot takes its toll a little after it is fired, so the last ones need time to land before
    // the bar is read.
    Run(0.2f);
    EXPECT_GE(framesWithTouch, 8);
    EXPECT_FLOAT_EQ(bar->currentHealth, 100 - 5.0f * framesWithTouch);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kShooting));
    EXPECT_TRUE(player->isFiring);
}

TEST_F(ContactRig, TheFirstFinalShotStopsTheGunAndWins) {
    bar->currentHealth = 6;
    player->isFiring = true;
    player->StartSequence(player->Shoot());
    // Both shots start before a frame runs, so the second is already in flight when the first
    // lands: 6 - 5 = 1, then 1 - 5 = -4.
    player->StartSequence(player->Shoot());
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kShoot));
    Run(0.1f);
    EXPECT_FLOAT_EQ(bar->currentHealth, -4) << "both shots in flight land";
    EXPECT_FALSE(player->isFiring);
    EXPECT_TRUE(player->bossdead);
    Run(1.55f);
    EXPECT_TRUE(Shown(player->WinLevel));
    EXPECT_TRUE(anim->GetTrigger(PlayerAnim::kWon));
}

TEST_F(ContactRig, AfterKilltheBossOneTapWins) {
    fighter->Playerdead = true;
    player->playerdead = true;
    follower->speed = 0;
    player->OnWallhit = true;
    // No frame runs between this and the revival below, so the death that empty health brings has
    // no chance to start.
    health->currentHealth = 0;
    // The bar's own death dispatch would reset the value this test reads.
    bar->SetEnabled(false);
    player->StartSequence(player->KilltheBoss());
    // The prompt, the revived player and the refilled health are there at once. Lifting the
    // knock-down and lowering the bar to 2 are checked only after the wait.
    EXPECT_TRUE(Shown(ui->Fight));
    EXPECT_FALSE(player->playerdead);
    EXPECT_FLOAT_EQ(health->currentHealth, health->MaxHealth);
    Run(3.35f);
    EXPECT_FALSE(fighter->Playerdead);
    EXPECT_FLOAT_EQ(bar->currentHealth, 2);
    EXPECT_TRUE(player->waitPAnim);

    Input& input = Input::Of(*w);
    input.PushTouchDown(0, {100, 100});
    // The press and the release each get a frame of their own, so the game sees one complete tap.
    w->Frame();
    input.PushTouchUp(0, {100, 100});
    w->Frame();
    EXPECT_TRUE(player->bossdead);
    Run(1.05f);
    // With 2 left the next blow is a final kick, and its 19 takes the bar to -17.
    EXPECT_FLOAT_EQ(bar->currentHealth, 2 - 19);
}

// Whichever fighter the runner faces (the ragdoll one stands in for the ordinary one in its levels), that
// fighter's knock-down stops the blows and the advert-paid kill lifts it, so one tap then wins.
TEST_F(ContactRig, TheKnockDownOfTheFighterFacedStopsTheBlowsUntilTheAdvertKill) {
    struct Case {
        const char* name;
        bool ragdoll;
    };
    for (Case c : {Case{"ordinary", false}, Case{"ragdoll", true}}) {
        SCOPED_TRACE(c.name);
        Build();
        // The two kinds of fighter each keep a flag of their own, so the test follows the one that
        // belongs to the fighter faced.
        bool* beaten = &fighter->Playerdead;
        CHealth* faced = bar;
        if (c.ragdoll) {
            // A level without a ragdoll boss: the fighter spawns nothing.
            w->prefs().SetInt(SaveKeys::kLevel, 2);
            GameObject& ragdollObj = w->CreateObject("RagdollFight");
            ragdollObj.SetActive(false);
            faced = ragdollObj.AddComponent<CHealth>();
            Bmoveup* ragdoll = ragdollObj.AddComponent<Bmoveup>();
            ragdollObj.SetActive(true);
            // The new fighter gets a frame to start up before the player is pointed at it and its
            // values are set.
            w->Frame();
            // The fighter and its bar are separate references in the player and are changed
            // together; otherwise blows would be judged by one fighter and charged to another.
            player->Boss = Ref<GameObject>(&ragdollObj);
            player->castlHealth = Ref<CHealth>(faced);
            beaten = &ragdoll->Playerdead;
        }
        // The bar's own death dispatch would reset the value this test reads.
        faced->SetEnabled(false);
        *beaten = true;
        faced->currentHealth = 100;
        player->waitPAnim = true;
        player->StartSequence(player->Damage());
        Run(0.2f);
        EXPECT_FLOAT_EQ(faced->currentHealth, 100);
        EXPECT_FALSE(player->PlayerHit);

        player->StartSequence(player->KilltheBoss());
        // Long enough for the kill to lift the flag and leave 2 on the bar, so that the next blow
        // is the final one.
        Run(3.35f);
        EXPECT_FALSE(*beaten);
        EXPECT_FLOAT_EQ(faced->currentHealth, 2);
        player->StartSequence(player->Damage());
        EXPECT_TRUE(player->bossdead);
        Run(1.05f);
        EXPECT_FLOAT_EQ(faced->currentHealth, 2 - 19);
    }
}

TEST(WallRunWaitTest, FixedWaitsByLevelModHundredElseRandom) {
    engine::World world;
    const auto& waits = WallRunTable::Of(world).waits();
    ASSERT_FALSE(waits.empty());
    for (auto [level, wait] : waits) {
        // The table is keyed by the last two digits of the level, so an entry for 4 would also
        // serve 104 and 204.
        for (int n : {level, level + 100, level + 200}) {
            EXPECT_EQ(PlayerController::WallRunWait(world, n), wait) << n;
        }
    }
    for (int level : {0, 5, 10, 20, 105, -4, -97}) {
        // Levels the table does cover are skipped, so changing its entries does not break this
        // list. Negative levels are not skipped: in C++ -97 % 100 is -97, which must find no
        // entry. An empty result stands for the random wait.
        if (level >= 0 && waits.count(level % 100)) continue;
        EXPECT_EQ(PlayerController::WallRunWait(world, level), std::nullopt) << level;
    }
}

TEST_F(ContactRig, TheWallRunStopsAndWinsAfterTheLevelsWait) {
    struct Case {
        int level;
        float minWon;  // seconds after the contact
        float maxWon;
    };
    // Level 104 has a fixed wait of 4 s, so both bounds are the same. Level 5 has no entry and may
    // win at any moment from 2.5 to 4 s.
    for (Case c : {Case{104, 4, 4}, Case{5, 2.5f, 4}}) {
        SCOPED_TRACE(c.level);
        Build();
        GameObject& loaderObj = w->CreateObject("Loader");
        // The test sets the level itself: the loader registers but skips its level start-up.
        loaderObj.SetActive(false);
        LoadLevel* loader = loaderObj.AddComponent<LoadLevel>();
        loader->SetEnabled(false);
        loaderObj.SetActive(true);
        loader->currentlevel = c.level;
        player->movementspeed = 10;
        Enter(Volume("CamChangeWall"));
        EXPECT_FALSE(bossObj->activeSelf());
        EXPECT_TRUE(player->WallMove);
        EXPECT_TRUE(anim->GetBool(PlayerAnim::kWalk));
        float t = 0;
        // The wait may be random, so the win is looked for in each frame. The 6 s bound ends the
        // loop if it does not come.
        while (!anim->GetTrigger(PlayerAnim::kWon) && t < 6) {
            w->Frame();
            t += 1.0f / 60;
        }
        // The margin of 0.02 s is a little more than one frame, for the rounding of the wait to
        // whole frames.
        EXPECT_GE(t, c.minWon - 0.02f);
        EXPECT_LE(t, c.maxWon + 0.02f);
        EXPECT_EQ(player->movementspeed, 0);
        EXPECT_TRUE(Shown(fighter->camDupli));
        EXPECT_FALSE(Shown(fighter->Claim));
        // The claim panel and its button come 3 s after the win, not after the wall contact.
        Run(3.05f);
        EXPECT_TRUE(Shown(fighter->Claim));
        EXPECT_TRUE(claimButton->interactable);
    }
}

TEST_F(ContactRig, InTheBonusLevelTheWallRunNeitherStopsNorWins) {
    LoadLevel::isBonus(*w) = true;
    player->movementspeed = 10;
    Enter(Volume("CamChangeWall"));
    // The result panel comes between 2.05 and 5.05 s after the contact, while the speed stays at
    // 10 and no win is triggered.
    Run(2.05f);
    EXPECT_FALSE(Shown(fighter->deathCanvas));
    Run(3.0f);
    EXPECT_TRUE(Shown(fighter->deathCanvas));
    EXPECT_EQ(player->movementspeed, 10);
    EXPECT_FALSE(Shown(fighter->camDupli));
    EXPECT_FALSE(anim->GetTrigger(PlayerAnim::kWon));
}

TEST_F(ContactRig, TheHammerEndingFillsTheResultPanel) {
    struct Case {
        int running;
        int saved;
        float slider;
        const char* found;
    };
    // The chest fills by 0.3 a key and is full from three on: 1 gives 0.3, 2 gives 0.6, 3 and 5
    // give 1. The keys found are the running count less the saved one, so 5 and 2 give 3. With 5
    // saved, the saved count is cut to 3 and 3 - 3 = 0.
    const Case cases[] = {
        {0, 0, 0, "0"}, {1, 0, 0.3f, "1"}, {2, 1, 0.6f, "1"}, {3, 0, 1, "3"}, {5, 2, 1, "3"},
        // A save holding more than three keys reads as three.
        {3, 5, 1, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        Build();
        // Build starts the screen manager first, so the saved keys and its running count are set
        // apart from each other here.
        w->prefs().SetInt(SaveKeys::kKeys, c.saved);
        ui->Keys = c.running;
        player->GrowScore = 7;
        player->CoinScore = 3;
        Hit(Volume("Hammer"));
        EXPECT_TRUE(anim->GetBool(PlayerAnim::kHammerHit));
        EXPECT_FALSE(player->gamestarted);
        // The ending has two steps: the labels and the chest are filled about 1 s after the blow,
        // while the panel is still hidden, and the panel opens by about 3 s.
        Run(1.05f);
        EXPECT_EQ(fighter->GrowText->text, "7");
        EXPECT_EQ(fighter->CoinTxt->text, "3");
        EXPECT_NEAR(fighter->ChestSlider->value(), c.slider, 1e-6);
        EXPECT_EQ(fighter->KeyCount->text, c.found);
        EXPECT_FALSE(Shown(fighter->deathCanvas));
        Run(2.0f);
        EXPECT_TRUE(Shown(fighter->deathCanvas));
        EXPECT_TRUE(claimButton->interactable);
        EXPECT_EQ(fighter->Total->text, "150");
        EXPECT_EQ(fighter->BossStregth->text, "150");
    }
}

TEST_F(ContactRig, ADoorCanRunThePlayersObstacleDeathAndTakesItAlong) {
    GameObject& doorObj = w->CreateObject("Door");
    Wallparent* door = doorObj.AddComponent<Wallparent>();
    // The sequence is the player's, but it runs on the door, which therefore decides how long it
    // lives. Its first part runs within this call, so the player is dead before the door goes.
    door->StartSequence(player->CheckHealthofObstracle());
    EXPECT_TRUE(player->playerdead);
    w->Destroy(&doorObj);
    // An obstacle death run by the player shows its screen within 1.05 s, so by now it would be
    // up.
    Run(1.1f);
    EXPECT_FALSE(Shown(ui->dead)) << "the sequence ended with the door";
}

}  // namespace
