// The live scene written back as scene data, so a run's outcome can be read, diffed and checked from
// outside the game. Every object nests under its parent with its local placement (what a scene file
// holds, so the dump loads as one), plus a "world" block with its world position, rotation (Euler
// degrees) and scale, which loading ignores. Components list the registered fields whose values differ
// from a new component's (TypeInfo::Defaults), so a dump shows what the scene changed and loads back the
// same; references are scene paths ({"scene": "Canvas/Menu"}) and assets their paths.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scene/FieldCodec.h"

namespace engine {

// Which field values a dump writes: those that differ from the type's defaults, or every one.
enum class DumpValues { Changed, All };

// {"objects": [...]} for the world's root objects (those being destroyed left out).
Json DumpScene(World& world, DumpValues values = DumpValues::Changed);
Json DumpObject(const GameObject& object, const WriteContext& ctx, DumpValues values = DumpValues::Changed);
// Writes DumpScene to `file`; the error names the file when it cannot be written.
Status WriteSceneDump(World& world, const std::filesystem::path& file);
// Whether `file` can be written (without changing it): empty when it can, else why not.
std::string CheckDumpPath(const std::filesystem::path& file);

}  // namespace engine
