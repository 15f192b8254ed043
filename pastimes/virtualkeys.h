#pragma once
// Windows virtual-key codes, as the key file holds them, and Qt's keys: one
// table both ways, and the key's name as Qt writes it.
#include <QString>
#include <Qt>

namespace pastimes {

// The Qt key of a virtual-key code, or 0 for a code the table does not hold.
int QtKeyOfVirtualKey(int vk);
// The virtual-key code of a key press (keypad digits and operators by their
// own codes), or -1 for a key the table does not hold.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The keyboard's name for the key of a virtual-key code ("P", "Left"), or ""
// for an unknown code.
QString VirtualKeyName(int vk);

}  // namespace pastimes
