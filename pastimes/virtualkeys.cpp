/*
 * Translates between Windows virtual-key codes and Qt key values, and turns a code into readable
 * text. Letters and digits pass straight through; other keys are found by scanning one constant
 * table, by code in one direction and by Qt key plus keypad flag in the other. The text is built
 * from the first translation, with the keypad mark put back before Qt writes it.
 */
#include "pastimes/virtualkeys.h"

#include <QKeySequence>

namespace pastimes {

namespace {

struct KeyRow {
    int vk;
    int qtKey;
    // Tells apart rows that share a Qt key: Qt::Key_Minus is 109 with this set and 189 without.
    bool keypad;  // the key of the numeric keypad
};

// Letters (65..90) and digits (48..57) have the same numbers in both and are
// handled apart; everything else is listed here.
constexpr KeyRow kKeys[] = {
    {8, Qt::Key_Backspace, false},   {9, Qt::Key_Tab, false},        {13, Qt::Key_Return, false},
    {16, Qt::Key_Shift, false},      {17, Qt::Key_Control, false},   {18, Qt::Key_Alt, false},
    {19, Qt::Key_Pause, false},      {20, Qt::Key_CapsLock, false},  {27, Qt::Key_Escape, false},
    {32, Qt::Key_Space, false},      {33, Qt::Key_PageUp, false},    {34, Qt::Key_PageDown, false},
    {35, Qt::Key_End, false},        {36, Qt::Key_Home, false},      {37, Qt::Key_Left, false},
    {38, Qt::Key_Up, false},         {39, Qt::Key_Right, false},     {40, Qt::Key_Down, false},
    {45, Qt::Key_Insert, false},     {46, Qt::Key_Delete, false},    {96, Qt::Key_0, true},
    {97, Qt::Key_1, true},           {98, Qt::Key_2, true},          {99, Qt::Key_3, true},
    {100, Qt::Key_4, true},          {101, Qt::Key_5, true},         {102, Qt::Key_6, true},
    {103, Qt::Key_7, true},          {104, Qt::Key_8, true},         {105, Qt::Key_9, true},
    {106, Qt::Key_Asterisk, true},   {107, Qt::Key_Plus, true},      {109, Qt::Key_Minus, true},
    {110, Qt::Key_Period, true},     {111, Qt::Key_Slash, true},     {112, Qt::Key_F1, false},
    {113, Qt::Key_F2, false},        {114, Qt::Key_F3, false},       {115, Qt::Key_F4, false},
    {116, Qt::Key_F5, false},        {117, Qt::Key_F6, false},       {118, Qt::Key_F7, false},
    {119, Qt::Key_F8, false},        {120, Qt::Key_F9, false},       {121, Qt::Key_F10, false},
    {122, Qt::Key_F11, false},       {123, Qt::Key_F12, false},      {144, Qt::Key_NumLock, false},
    {145, Qt::Key_ScrollLock, false}, {186, Qt::Key_Semicolon, false}, {187, Qt::Key_Equal, false},
    {188, Qt::Key_Comma, false},     {189, Qt::Key_Minus, false},    {190, Qt::Key_Period, false},
    {191, Qt::Key_Slash, false},     {192, Qt::Key_QuoteLeft, false}, {219, Qt::Key_BracketLeft, false},
    {220, Qt::Key_Backslash, false}, {221, Qt::Key_BracketRight, false}, {222, Qt::Key_Apostrophe, false},
};

}  // namespace

int QtKeyOfVirtualKey(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    // The row's keypad flag is not handed back, so 96 and 48 both give Qt::Key_0.
    for (const KeyRow &row : kKeys) {
        if (row.vk == vk)
            return row.qtKey;
    }
    return 0;
}

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt gives the keypad's Enter a value of its own, which the table does not hold; it shares
    // code 13 with Return.
    if (qtKey == Qt::Key_Enter)
        return 13;
    // Keypad digits must pass this by, or the keypad's 5 would give 53 instead of 101.
    if (!keypad && ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)))
        return qtKey;
    for (const KeyRow &row : kKeys) {
        if (row.qtKey == qtKey && row.keypad == keypad)
            return row.vk;
    }
    // The keypad's arrows and the like, with the keypad's mark on them.
    if (keypad) {
        // Key_Left with the keypad modifier fails the exact match, since its row says false, and
        // gets 37 here.
        for (const KeyRow &row : kKeys) {
            if (row.qtKey == qtKey)
                return row.vk;
        }
    }
    return -1;
}

QString VirtualKeyName(int vk)
{
    const int key = QtKeyOfVirtualKey(vk);
    if (key == 0)
        return QString();
    // Code 108 lies in this range too, but it has no row and has already returned the empty
    // string.
    const bool keypad = vk >= 96 && vk <= 111;
    return QKeySequence(keypad ? QKeyCombination(Qt::KeypadModifier, Qt::Key(key)) : QKeyCombination(Qt::Key(key)))
        .toString(QKeySequence::NativeText);
}

}  // namespace pastimes
