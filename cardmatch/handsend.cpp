#include "cardmatch/handsend.h"

#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "platform/events.h"

namespace cardmatch {

bool SendHand(const QString (&hand)[5], const std::function<bool()> &stillThere,
              const std::function<void()> &showHand)
{
    for (int slot = 0; slot < 5; ++slot) {
        // Lines the server sends meanwhile are taken between the cards; one
        // of them may end the match.
        platform::DoEvents();
        if (!stillThere())
            return false;
        SendLine(QStringLiteral("MYCARD ") + QString::number(slot) + QLatin1Char(' ') + EncodeBlanks(hand[slot]));
        platform::DoEvents();
        if (!stillThere())
            return false;
        gstrMyHand[slot] = hand[slot];
    }
    showHand();
    if (!stillThere())
        return false;
    SendLine(QStringLiteral("READY ") + gstrNick);
    return stillThere();
}

}  // namespace cardmatch
