#include "economy/spexchange.h"

#include "challenges/datavariables.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "economy/economywords.h"
#include "economy/frmlottery.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"

#include <QLabel>

namespace economy {

namespace {

// The SP figure the lobby shows; 0 without a lobby.
double ShownSp()
{
    const frmchildchat *lobby = Forms::loaded<frmchildchat>();
    return lobby ? Val(lobby->lblsp->text()) : 0;
}

void NotEnoughSp(const char *key)
{
    ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QLatin1String(key)), platform::vbRed);
}

// Asks until the answer is "NA" (an empty text comes back: nothing happens)
// or its number lies between the least amount and the SP shown, both read
// anew for each answer; then lowers the SP figure and sends word with the
// answer as typed.
void Exchange(const QString &word, const std::function<double()> &least)
{
    for (;;) {
        const QString answer =
            platform::InputBox(GetLangText(QStringLiteral("sptransfer")), QStringLiteral("SP Transfer"));
        if (answer == QLatin1String("NA"))
            return;
        const double amount = Val(answer);
        const double sp = ShownSp();
        if (amount < least() || amount > sp || !IsOneField(answer))
            continue;
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lblsp->setText(NumberText(sp - amount));
        SendLine(word + u' ' + answer);
        return;
    }
}

}  // namespace

void ExchangeSpToGp()
{
    const auto least = [] { return Val(ReadDataVariable(QStringLiteral("SP-GP"))); };
    const double sp = ShownSp();
    if (sp < 0 || least() > sp) {
        NotEnoughSp("notenoughsp");
        return;
    }
    Exchange(QStringLiteral("EXCHANGEGP"), least);
}

void ExchangeSpToTokens()
{
    if (ShownSp() < kLeastSpForTokens) {
        NotEnoughSp("notenoughsp2");
        return;
    }
    Exchange(QStringLiteral("EXCHANGETOKEN"), [] { return double(kLeastSpForTokens); });
}

void spadd(frmCon &, const QString &line)
{
    IgnoreErrors([&] {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lblsp->setText(SplitFields(line)[1]);
    });
}

}  // namespace economy
