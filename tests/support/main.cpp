// The test program registers the game's component types once, as the game does at start, so
// every test can load content.
#include <gmock/gmock.h>

#include "level/game_components.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    RegisterGameComponents();
    return RUN_ALL_TESTS();
}
