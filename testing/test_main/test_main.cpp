#include <gmock/gmock.h>

#include "temp_root.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    testing_support::TestRoot();
    return RUN_ALL_TESTS();
}
