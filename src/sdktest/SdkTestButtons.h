// What the SDK test panels share: a button's press bound to a function, and the logging result handlers
// the panels put on the SDK interface.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace sdktest {

// A missing button is skipped: a panel laid out without it still binds the others.
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action);
// "激励视频播放成功" for the code "1", "激励视频播放失败" for any other.
void LogRewardResult(const std::string& code);
// The cloud archive's answer, then the archived text of its member "gameArchive".
void LogArchive(const std::string& msg);
void LogBlockedWords(bool reqSuccess, bool isContain);

}  // namespace sdktest
