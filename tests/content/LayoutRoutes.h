// The curves the shipped layouts were laid along, from the fixture the layout generator wrote with them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneLoader.h"

namespace layout_test {

struct Route {
    std::vector<engine::Vec3> points;
};

// The curves the layouts were laid along, by the tag that picks each, and where the ending area starts.
struct Routes {
    std::map<std::string, Route> byTag;
    float layoutEnd = 0;
    float trackWidth = 0;
};

inline Routes ShippedRoutes() {
    Routes routes;
    engine::Json j;
    std::string error;
    const std::filesystem::path file = std::filesystem::path(GOBBLE_TEST_DATA_DIR) / "layout_paths.json";
    if (!engine::ReadJsonFile(file, j, error)) {
        ADD_FAILURE() << error;
        return routes;
    }
    routes.layoutEnd = j["layoutEnd"].get<float>();
    routes.trackWidth = j["trackWidth"].get<float>();
    for (auto& [tag, pts] : j["paths"].items()) {
        Route& r = routes.byTag[tag];
        for (const engine::Json& p : pts)
            r.points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    return routes;
}

}  // namespace layout_test
