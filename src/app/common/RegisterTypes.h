// Every component type of the engine and the game, registered by their folders' RegisterTypes()
// (each folder's RegisterTypes.cpp lists its types). Each program calls app::RegisterTypes() once at
// start-up, before a scene loads; a folder left out here is unknown to scene data, whose loads then fail
// with "unknown component type".
#pragma once

// clang-format off
namespace engine {
namespace anim { void RegisterTypes(); }
namespace audio { void RegisterTypes(); }
namespace camera { void RegisterTypes(); }
namespace fx { void RegisterTypes(); }
namespace path { void RegisterTypes(); }
namespace physics { void RegisterTypes(); }
namespace services { void RegisterTypes(); }
namespace ui { void RegisterTypes(); }
}  // namespace engine
namespace audio { void RegisterTypes(); }
namespace boss { void RegisterTypes(); }
namespace demo { void RegisterTypes(); }
namespace economy { void RegisterTypes(); }
namespace flow { void RegisterTypes(); }
namespace level { void RegisterTypes(); }
namespace player { void RegisterTypes(); }
namespace progress { void RegisterTypes(); }
namespace props { void RegisterTypes(); }
namespace sdk { void RegisterTypes(); }
namespace sdktest { void RegisterTypes(); }
namespace shop { void RegisterTypes(); }
namespace tutorial { void RegisterTypes(); }
// clang-format on

namespace app {

// Registers every type; later calls find them registered and do nothing.
inline void RegisterTypes() {
    ::engine::anim::RegisterTypes();
    ::engine::audio::RegisterTypes();
    ::engine::camera::RegisterTypes();
    ::engine::fx::RegisterTypes();
    ::engine::path::RegisterTypes();
    ::engine::physics::RegisterTypes();
    ::engine::services::RegisterTypes();
    ::engine::ui::RegisterTypes();
    ::audio::RegisterTypes();
    ::boss::RegisterTypes();
    ::demo::RegisterTypes();
    ::economy::RegisterTypes();
    ::flow::RegisterTypes();
    ::level::RegisterTypes();
    ::player::RegisterTypes();
    ::progress::RegisterTypes();
    ::props::RegisterTypes();
    ::sdk::RegisterTypes();
    ::sdktest::RegisterTypes();
    ::shop::RegisterTypes();
    ::tutorial::RegisterTypes();
}

}  // namespace app
