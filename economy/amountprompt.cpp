/*
 * Loops over an input box, with the typed text and the refusal reason carried from one round into
 * the next.
 */
#include "economy/amountprompt.h"

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace economy {

std::optional<QString> AskAmount(const QString &prompt, const QString &title, const AmountCheck &check,
                                 QWidget *openedFrom)
{
    const QPointer<QWidget> from(openedFrom);
    QString reason;
    QString typed;
    for (;;) {
        const QString shown = reason.isEmpty() ? prompt : reason + QLatin1Char('\n') + prompt;
        typed = platform::InputBox(shown, title, typed, platform::Echo::Plain, from.data());
        // Tested before check is called, so check never runs once the asking window is gone. A
        // null openedFrom does not count as gone.
        if ((openedFrom && !from) || typed.isEmpty() || typed == QLatin1String("NA"))
            return std::nullopt;
        reason = check(typed);
        if (reason.isEmpty())
            return typed;
    }
}

}  // namespace economy
