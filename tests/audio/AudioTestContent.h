// Sound files for test content folders: silent WAV files of a chosen length, so that voices last as long
// as a real clip would.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/ContentFolder.h"

namespace audiotest {

inline void WriteWav(const scenetest::ContentFolder& content, const std::string& relative, float seconds) {
    constexpr uint32_t kRate = 8000;
    const auto dataBytes = static_cast<uint32_t>(seconds * kRate) * 2;
    std::string wav;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(dataBytes, '\0');
    content.Write(relative, wav);
}

}  // namespace audiotest
