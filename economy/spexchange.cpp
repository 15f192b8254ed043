#include "economy/spexchange.h"

#include "challenges/datavariables.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "economy/amountprompt.h"
#include "economy/economywords.h"
#include "economy/frmlottery.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"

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

// Asks until the answer is an amount between the least amount and the SP
// shown, both read anew for each answer, or until "NA" or Cancel (nothing
// happens); a refused amount is asked again with the reason. Then lowers
// the SP figure and sends word with the answer as typed.
void Exchange(const QString &word, const std::function<double()> &least)
{
    const std::optional<QString> answer = AskAmount(
        GetLangText(QStringLiteral("sptransfer")), QStringLiteral("SP Transfer"),
        [&](const QString &typed) {
            const double amount = Val(typed);
            if (!IsOneField(typed))
                return QStringLiteral("Type the amount as one number, without blanks.");
            if (amount < least())
                return QStringLiteral("The least amount is %1 SP.").arg(NumberText(least()));
            if (amount <= 0)
                return QStringLiteral("The amount must be more than 0.");
            if (amount > ShownSp())
                return QStringLiteral("You have only %1 SP.").arg(NumberText(ShownSp()));
            return QString();
        },
        Forms::loaded<frmchildchat>());
    if (!answer)
        return;
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->lblsp->setText(NumberText(ShownSp() - Val(*answer)));
    SendLine(word + u' ' + *answer);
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
