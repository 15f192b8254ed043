#pragma once
// The amount prompts of the trade window and the SP exchange: an input box
// asked again until the answer is an amount the caller accepts, or until the
// player gives up ("NA" or Cancel). A refused answer is asked again in the
// same place, with the reason above the prompt and the answer left in the
// box to be corrected.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace economy {

// The reason an answer is refused, or "" when it is accepted. Called anew
// for each answer, so limits that change while the box is open count.
using AmountCheck = std::function<QString(const QString &typed)>;

// The accepted answer as typed; nullopt when the player gave up: "NA", or an
// empty answer (Cancel gives one, and an empty amount is never an amount).
// Boxes are opened from openedFrom (the window asking); when it is unloaded
// while a box is open (a line pumped meanwhile ended it), nullopt as well.
std::optional<QString> AskAmount(const QString &prompt, const QString &title, const AmountCheck &check,
                                 QWidget *openedFrom);

}  // namespace economy
