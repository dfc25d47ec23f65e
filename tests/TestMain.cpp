// The test programs' entry: every component type registered, as the game's programs do at start-up.
#include <gtest/gtest.h>

#include "app/common/RegisterTypes.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    app::RegisterTypes();
    return RUN_ALL_TESTS();
}
