#include "app/bot/Bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "economy/SaveKeys.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PathFollower.h"

namespace bot {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A person waits this long on the menu before pressing Start.
constexpr long long kMenuWait = 30;
// A level that has shown no ending after this many frames (four minutes) is stuck.
constexpr long long kStuckFrames = 60 * 240;
// After the claim the next level loads; a claim that loads nothing ends the level after this long.
constexpr long long kClaimWait = 600;
// Frames between fight taps: down on the first, up on the next.
constexpr long long kTapPeriod = 8;

// What moves a crusher's jaw across the track: the jaw's hazard hangs below it.
constexpr std::string_view kCrusherJaw = "Jaw";
// The chest screen's panel and the name its chests start with.
constexpr std::string_view kChestPanel = "chestpanel";
constexpr std::string_view kChestButton = "ChestButton";
// The scenery a level is dressed in shows as an active object of the theme's name.
constexpr std::string_view kThemes[] = {"Forest", "Snow", "Desert", "Ocean", "Volcano"};

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool ContainsNoCase(const std::string& s, std::string_view part) {
    auto it = std::search(s.begin(), s.end(), part.begin(), part.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    return it != s.end();
}

void Walk(engine::Transform& t, const std::function<void(GameObject&)>& fn) {
    fn(t.gameObject());
    for (engine::Transform* child : t.children()) Walk(*child, fn);
}

bool IsUnder(const GameObject& object, std::string_view ancestor) {
    for (engine::Transform* p = object.transform().parent(); p; p = p->parent()) {
        if (p->gameObject().name == ancestor) return true;
    }
    return false;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (engine::Transform* p = object.transform().parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

// A label's text as one word for the report line.
std::string Word(std::string text) {
    for (char& c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) c = '_';
    }
    return text.empty() ? "-" : text;
}

}  // namespace

std::string FormatReport(const LevelReport& r) {
    return "level " + std::to_string(r.level) + " layout " + r.layout + " theme " + r.theme + " ending " +
           r.ending + " fruit " + r.fruit + " coins " + r.coins + " keys " + r.keys + " payout " + r.payout +
           " frames " + std::to_string(r.frames) + " saved Coins=" + std::to_string(r.savedCoins) +
           " Level=" + std::to_string(r.savedLevel) + " BonusLevelCount=" + std::to_string(r.savedBonus) +
           (r.won ? " won" : " lost");
}

Bot::Bot(engine::World& world) : world_(world) {}

std::optional<LevelReport> Bot::TakeReport() {
    std::optional<LevelReport> out = std::move(done_);
    done_.reset();
    return out;
}

bool Bot::Shown(const engine::Ref<GameObject>& object) const {
    return object && object->activeInHierarchy();
}

float Bot::PlayerScale() const {
    return player_ ? player_->transform().localScale().x : 1.0f;
}

void Bot::Rescan() {
    lastScan_ = frame_;
    player_ = engine::Ref(world_.FindWithTag("Player"));
    if (!startButton_) startButton_ = engine::Ref(world_.Find("StartButton"));
    claims_.clear();
    deathPanels_.clear();
    closes_.clear();
    chests_.clear();
    chestPanel_ = chestClaim_ = nullptr;
    fightPanel_ = nullptr;
    std::vector<Thing> seen;
    std::unordered_map<const GameObject*, float> known;
    for (const Thing& old : things_) {
        if (old.object) known.emplace(old.object.get(), old.lastAhead);
    }
    const int collectables = world_.layers().NameToLayer("Collectables");
    std::string layout;
    for (engine::Transform* root : world_.rootTransforms()) {
        Walk(*root, [&](GameObject& o) {
            // Views compare their lengths before their letters.
            const std::string_view name = o.name;
            const std::string_view t = o.tag;
            // The screens: the fight's panel, the claim controls, the death panels on a canvas. The names
            // go first: a look at an object's components costs more than one at its name.
            const bool chest = name.starts_with(kChestButton);
            if ((chest || name == "Claim" || name == "Close") && o.GetComponent<engine::Button>()) {
                // The chest screen's claim banks the chests, not a level's result.
                const bool onChests = IsUnder(o, kChestPanel);
                if (chest && onChests) chests_.emplace_back(&o);
                if (name == "Claim" && onChests) chestClaim_ = engine::Ref(&o);
                if (name == "Claim" && !onChests) claims_.emplace_back(&o);
                if (name == "Close") closes_.emplace_back(&o);
            }
            if (name == kChestPanel && !chestPanel_) chestPanel_ = engine::Ref(&o);
            if (name == "Fight" && !fightPanel_) fightPanel_ = engine::Ref(&o);
            const engine::Transform* parent = o.transform().parent();
            if (parent && std::string_view(parent->gameObject().name) == "Canvas" &&
                ContainsNoCase(o.name, "dead"))
                deathPanels_.emplace_back(&o);
            for (std::string_view theme : kThemes) {
                if (name == theme && o.activeInHierarchy()) report_.theme = std::string(theme);
            }
            std::optional<Kind> kind;
            if (t == "Goat" || (collectables >= 0 && o.layer == collectables)) {
                kind = Kind::Fruit;
                // The layout is the fruit's ancestor just below a root (the level's copy under its loader).
                if (layout.empty() && o.transform().parent()) {
                    engine::Transform* t = &o.transform();
                    while (t->parent() && t->parent()->parent()) t = t->parent();
                    layout = t->gameObject().name;
                }
            } else if (EndsWith(t, "_Changer")) {
                kind = Kind::Changer;
            } else if (t == "coin") {
                kind = Kind::Coin;
            } else if (t == "key") {
                kind = Kind::Key;
            } else if (t == "Obstacle") {
                kind = Kind::Shield;
            } else if (t == "Obstracle" || t == "Hole" || t == "MovingBlades" || t == "soldier") {
                kind = Kind::Hazard;
            } else if (t == "ColorDoor" && o.GetComponent<engine::BoxCollider>()) {
                // A gate in a colour: green lets the runner through, the others stop it dead.
                kind = ContainsNoCase(o.name, "green") ? Kind::Gate : Kind::Hazard;
            } else if (t == "wall") {
                kind = Kind::Wall;
            } else if (t == "SwordSoldier") {
                kind = Kind::Swordsman;
            } else if (t == "CamChangeWall" || t == "Hammer") {
                kind = Kind::Marker;
                if (t == "Hammer" && o.activeInHierarchy()) sawHammer_ = true;
            }
            if (!kind) return;
            // Keep what the bot knew about a thing it saw before.
            Thing thing{engine::Ref<GameObject>(&o), *kind, std::string(t)};
            thing.sweeps = *kind == Kind::Hazard && o.transform().parent() &&
                           o.transform().parent()->gameObject().name == kCrusherJaw;
            if (auto it = known.find(&o); it != known.end()) thing.lastAhead = it->second;
            thing.kind = *kind;
            thing.tag = t;
            seen.push_back(std::move(thing));
        });
    }
    // Things gone since the last look are kept until PickTarget has counted them as run through (a
    // changer is eaten when met).
    for (const Thing& old : things_) {
        if (!old.object && old.lastAhead > kCounted) seen.push_back(old);
    }
    things_ = std::move(seen);
    if (!layout.empty()) report_.layout = layout;
    if (player_) {
        if (engine::Transform* path = player_->transform().parent()) {
            if (engine::Transform* l = path->Find("LeftClamp")) leftLimit_ = l->localPosition().x;
            if (engine::Transform* r = path->Find("RightClamp")) rightLimit_ = r->localPosition().x;
            if (leftLimit_ > rightLimit_) std::swap(leftLimit_, rightLimit_);
        }
    }
}

std::string Bot::Ending() const {
    return sawHammer_ ? "hammer" : sawWallRun_ ? "wall run" : "boss";
}

void Bot::NewLevel() {
    if (phase_ == Phase::Claimed) {
        Finish(Ending(), true);
    }
    if (phase_ == Phase::Over) return;
    phase_ = Phase::Menu;
    frame_ = 0;
    phaseFrame_ = 0;
    hadPlayer_ = false;
    lastScan_ = 0;
    things_.clear();
    tappedChests_.clear();
    startButton_ = nullptr;
    sawWallRun_ = sawHammer_ = fought_ = false;
    kind_.clear();
    target_ = 0;
    fingerDown_ = false;
    tapUp_ = false;
    lastMove_ = 0;
    report_ = LevelReport{};
    Rescan();
}

bool Bot::Press(GameObject& button) {
    auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) {
        // A button with no place on screen can only be pressed by name, as a script does.
        engine::Input::Of(world_).PushButtonPress(PathOf(button));
        return true;
    }
    if (fingerDown_) {
        Lift();
        return false;
    }
    if (!FingerDownOn(button, CentreOf(*rect))) return false;
    tapUp_ = true;
    return true;
}

Vec2 Bot::CentreOf(const engine::RectTransform& rect) {
    const engine::ScreenRect r = rect.screenRect();
    return (r.min + r.max) * 0.5f;
}

bool Bot::FingerDownOn(GameObject& button, Vec2 at) {
    // A person's touch lands on whatever is drawn on top: wait while something covers the button.
    if (engine::UISystem::Of(world_).Raycast(at).handler != &button) return false;
    engine::Input::Of(world_).PushTouchDown(0, at);
    finger_ = at;
    fingerDown_ = true;
    return true;
}

void Bot::Lift() {
    if (!fingerDown_) return;
    engine::Input::Of(world_).PushTouchUp(0, finger_);
    fingerDown_ = false;
    lastMove_ = 0;
}

void Bot::Finish(const std::string& ending, bool won) {
    Lift();
    report_.ending = ending;
    report_.won = won;
    report_.frames = frame_;
    engine::Prefs& prefs = world_.prefs();
    report_.savedCoins = prefs.GetInt(SaveKeys::kCoins);
    report_.savedLevel = prefs.GetInt(SaveKeys::kLevel);
    report_.savedBonus = prefs.GetInt(SaveKeys::kBonusLevelCount);
    done_ = report_;
    if (!won) phase_ = Phase::Over;
}

void Bot::ReadResult() {
    // The result panel's labels, else the running counters.
    auto label = [&](std::initializer_list<std::string_view> names) -> std::string {
        for (std::string_view name : names) {
            for (engine::Transform* root : world_.rootTransforms()) {
                std::string found;
                Walk(*root, [&](GameObject& o) {
                    if (!found.empty() || o.name != name || !o.activeInHierarchy()) return;
                    if (auto* text = o.GetComponent<engine::Text>()) found = Word(text->text);
                });
                if (!found.empty()) return found;
            }
        }
        return "-";
    };
    report_.fruit = label({"GrowText", "GrowCount"});
    report_.coins = label({"CoinTxt", "CoinCount"});
    report_.keys = label({"KeyCount"});
    report_.payout = label({"Total", "BossStregth"});
}

void Bot::Step() {
    ++frame_;
    if (phase_ == Phase::Over) return;
    // A tap on a button lifts the frame after it went down.
    if (tapUp_) {
        tapUp_ = false;
        Lift();
        return;
    }
    // The runner gone means the scene was reloaded: the next level.
    if (hadPlayer_ && !player_) {
        NewLevel();
        if (phase_ == Phase::Over) return;
    }
    if (!player_ || frame_ - lastScan_ >= 60) Rescan();
    if (player_) hadPlayer_ = true;
    if (phase_ != Phase::Claimed && frame_ > kStuckFrames) return Finish("stuck", false);
    if (!player_) return;
    auto shownAny = [&](const std::vector<engine::Ref<GameObject>>& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& o) { return Shown(o); });
    };
    // A person closes a dialog drawn over the game before anything else, and does nothing else meanwhile.
    bool dialog = false;
    for (const auto& close : closes_) {
        if (!Shown(close)) continue;
        auto* button = close->GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) continue;
        dialog = true;
        // One dialog may cover another's close control: the tap goes to the one on top.
        if (Press(*close)) return;
    }
    if (dialog) return;
    if (VisitChests()) return;
    const bool dead = shownAny(deathPanels_);
    const bool result = shownAny(claims_);
    const long long inPhase = frame_ - phaseFrame_;
    auto enter = [&](Phase p) {
        phase_ = p;
        phaseFrame_ = frame_;
    };
    switch (phase_) {
        case Phase::Menu: {
            if (frame_ < kMenuWait || !Shown(startButton_)) return;
            auto* button = startButton_->GetComponent<engine::Button>();
            if (!button || !button->IsInteractable()) return;
            report_.level = static_cast<int64_t>(world_.prefs().GetInt(SaveKeys::kLevel)) + 1;
            if (!Press(*startButton_)) return;
            enter(Phase::Run);
            return;
        }
        case Phase::Run:
        case Phase::Fight:
            if (dead) return Finish("death", false);
            if (result) {
                Lift();
                return enter(Phase::Result);
            }
            if (phase_ == Phase::Run && Shown(fightPanel_)) {
                Lift();
                fought_ = true;
                return enter(Phase::Fight);
            }
            if (phase_ == Phase::Run) return Steer();
            if (HoldFire()) return;
            return Tap();
        case Phase::Result: {
            if (dead) return Finish("death", false);
            for (const auto& claim : claims_) {
                if (!Shown(claim)) continue;
                auto* button = claim->GetComponent<engine::Button>();
                if (!button || !button->IsInteractable()) continue;
                ReadResult();
                if (!Press(*claim)) return;
                return enter(Phase::Claimed);
            }
            // The result panel shows before its claim opens; the fight may still want taps meanwhile.
            if (fought_ && inPhase < 120) Tap();
            return;
        }
        case Phase::Claimed:
            // A next level that keeps the runner shows its menu again without a reload.
            if (inPhase > kMenuWait && !result && Shown(startButton_)) return NewLevel();
            if (inPhase > kClaimWait) {
                Finish(Ending(), true);
                enter(Phase::Over);
            }
            return;
        case Phase::Over:
            return;
    }
}

bool Bot::VisitChests() {
    if (!Shown(chestPanel_)) return false;
    auto tappable = [&](const engine::Ref<GameObject>& o) {
        auto* button = Shown(o) ? o->GetComponent<engine::Button>() : nullptr;
        return button && button->IsInteractable();
    };
    // The claim shows once the keys are spent.
    if (tappable(chestClaim_)) {
        Press(*chestClaim_);
        return true;
    }
    for (const auto& chest : chests_) {
        if (!tappable(chest)) continue;
        if (std::find(tappedChests_.begin(), tappedChests_.end(), chest.get()) != tappedChests_.end())
            continue;
        // An opened coin chest shows its coins where the closed chest was drawn.
        engine::Transform* closed = chest->transform().Find("Chest");
        if (closed && !closed->gameObject().activeInHierarchy()) continue;
        if (Press(*chest)) tappedChests_.push_back(chest.get());
        return true;
    }
    return true;
}

bool Bot::HoldFire() {
    engine::Transform* t = fightPanel_ ? fightPanel_->transform().Find("FireButton") : nullptr;
    GameObject* fire = t ? &t->gameObject() : nullptr;
    if (!fire || !fire->activeInHierarchy()) return false;
    auto* rect = fire->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const Vec2 centre = CentreOf(*rect);
    // A finger left down elsewhere (a fight tap) comes up first; the one on the button stays down.
    if (fingerDown_ && finger_ != centre) {
        Lift();
        return true;
    }
    if (!fingerDown_) FingerDownOn(*fire, centre);
    return true;
}

void Bot::Tap() {
    engine::Input& input = engine::Input::Of(world_);
    const Vec2 screen = engine::UISystem::Of(world_).screenSize();
    const Vec2 at{screen.x * 0.5f, screen.y * 0.55f};
    const long long k = frame_ % kTapPeriod;
    if (k == 0 && !fingerDown_) {
        input.PushTouchDown(0, at);
        fingerDown_ = true;
        finger_ = at;
    } else if (k == 1 && fingerDown_) {
        Lift();
    }
}

}  // namespace bot
