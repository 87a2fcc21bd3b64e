/*
 * Clicking the up and down arrow buttons emits spinUp and spinDown once per click, and each is
 * counted on its own.
 */
#include "platform/qt/spin_button.h"

#include <QToolButton>
#include <gtest/gtest.h>

TEST(SpinButton, ArrowsEmitUpAndDown) {
    SpinButton spin;
    int up = 0, down = 0;
    QObject::connect(&spin, &SpinButton::spinUp, [&] { ++up; });
    QObject::connect(&spin, &SpinButton::spinDown, [&] { ++down; });
    spin.upButton()->click();
    spin.upButton()->click();
    spin.downButton()->click();
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 1);
}
