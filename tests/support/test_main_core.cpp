/*
 * Runs the tests with a default message service that fails unscripted boxes.
 */
#include "tests/support/strict_messages.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StrictMessages strict;
    SetMessageService(&strict);
    return RUN_ALL_TESTS();
}
