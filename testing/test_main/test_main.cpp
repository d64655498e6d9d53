#include <cstdlib>

#include <gmock/gmock.h>

#include <platform_test_controls.h>

#include "temp_root.h"
#include "unexpected_modal.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Tests run headless even on a desktop; a test of the desktop front asks for it itself.
    setenv("PLATFORM_FRONT", "none", 1);
    testing_support::TestRoot();
    platform::user::SetModalHook(testing_support::FailUnexpectedModal);
    return RUN_ALL_TESTS();
}
