// libFuzzer target for what a native message reaches: each input is one message from the native side,
// sent through the bridge to the SDK test scene "ExampleAD" on an Android device and delivered at the
// next frame to the receiver "TovReceive" and the handlers it calls (the panels' logging handlers, the
// archive answer's parse), or to the iOS receiver's handlers. The first byte picks the receiver, or an
// operation no receiver has, which must be dropped. Nothing may crash, and the scene must stay itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/common/RegisterTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/RecordingNativeHost.h"
#include "platform/ui/UISystem.h"
#include "sdk/SDKInterfaceIOS.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

// The handlers log a line per result: kept out of the way, the count of lines is enough.
class CountingSink : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override { ++lines; }
    long lines = 0;
};

struct Target {
    const char* object;
    const char* operation;
};

// Weighted toward the Android receiver, the one every result of the channel SDK goes through.
constexpr Target kTargets[] = {
    {"TovReceive", "recieveMessageFromAndroid"}, {"TovReceive", "recieveMessageFromAndroid"},
    {"TovReceive", "recieveMessageFromAndroid"}, {"TovReceive", "recieveMessageFromAndroid"},
    {"IosVessa", "LogoInCallBack"},              {"IosVessa", "LogoOutCallBack"},
    {"IosVessa", "ShowVideoCallBack"},           {"IosVessa", "getVideoflag"},
    {"IosVessa", "GetUID"},
    // Not receivers: reached, the first would leave the scene.
    {"MainPanel", "BackMainPanel"},              {"TovReceive", "Dowork"},
};

struct Scene {
    CountingSink sink;
    engine::World world;
    engine::RecordingNativeHost* host = nullptr;

    Scene() {
        app::RegisterTypes();
        engine::Log::SetSink(&sink);
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        host = &engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::RecordingNativeHost>());
        for (const char* flag : {"getIntersFlag", "getVideoFlag", "getBigNativeFlag"}) host->SetBool(flag, true);
        world.CreateObject("IosVessa").AddComponent<IosVessaCallBack>();
        Require(!world.LoadSceneNow("ExampleAD"));
        world.Frame();
        // Each panel button that waits for an answer puts its own handler in place.
        for (const char* press : {"Canvas/AdsButton", "Canvas/AdsPanel/ShowRewardAD", "Canvas/OtherMethodsButton",
                                  "Canvas/OtherMethodsPanel/getQueryGameDateURL",
                                  "Canvas/OtherMethodsPanel/setGameArchive",
                                  "Canvas/OtherMethodsPanel/getBlockedWords"}) {
            Require(engine::UISystem::Of(world).PressButton(press));
            world.Frame();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene* scene = new Scene();
    if (size == 0) return 0;
    const Target& target = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    scene->host->Send(target.object, target.operation, text);
    scene->world.Frame();
    Require(scene->world.sceneName() == "ExampleAD");
    Require(scene->world.Find("TovReceive") != nullptr);
    return 0;
}
