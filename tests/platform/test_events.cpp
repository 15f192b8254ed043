// The platform's codes for the buttons and shift keys of mouse events.
#include "platform/events.h"

#include <gtest/gtest.h>

TEST(Events, ButtonAndShiftCodes)
{
    const struct {
        Qt::MouseButtons buttons;
        int code;
    } buttons[] = {
        {Qt::NoButton, 0},
        {Qt::LeftButton, 1},
        {Qt::RightButton, 2},
        {Qt::MiddleButton, 4},
        {Qt::BackButton, 0},  // no code of its own
        {Qt::LeftButton | Qt::RightButton, 3},
        {Qt::LeftButton | Qt::MiddleButton | Qt::ForwardButton, 5},
    };
    for (const auto &row : buttons)
        EXPECT_EQ(platform::VbButton(row.buttons), row.code) << row.buttons.toInt();

    const struct {
        Qt::KeyboardModifiers modifiers;
        int code;
    } shifts[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::AltModifier, 4},
        {Qt::MetaModifier, 0},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7},
        {Qt::ShiftModifier | Qt::KeypadModifier, 1},
    };
    for (const auto &row : shifts)
        EXPECT_EQ(platform::VbShift(row.modifiers), row.code) << row.modifiers.toInt();
}
