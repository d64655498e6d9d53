#include <gmock/gmock.h>

#include <platform_test_controls.h>

#include "temp_root.h"
#include "unexpected_modal.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    testing_support::TestRoot();
    platform::user::SetModalHook(testing_support::FailUnexpectedModal);
    return RUN_ALL_TESTS();
}
