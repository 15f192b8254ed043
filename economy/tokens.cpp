// The server's token words: the count (shown in the lobby and the open
// treasure hunter, the menu item switched on while tokens are left), the
// count asked for before the treasure hunter opens, and a dig's prize.
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/lobbyhold.h"
#include "core/numbers.h"
#include "economy/economywords.h"
#include "economy/frmth.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/timer.h"

#include <algorithm>
#include <QLabel>

namespace economy {

namespace {

// The token count is a 16-bit figure: a larger count from the server stops
// at its bounds instead of overflowing.
int TokenCount(qint64 value)
{
    return int(std::clamp<qint64>(value, -32768, 32767));
}

void EnableTreasureHunterWhenOwned()
{
    if (gintTokens > 0)
        Forms::get<frmmenu>().mnutreasurehunter->setEnabled(true);
}

}  // namespace

int TokenCountOf(const QString &field)
{
    return TokenCount(ValLng(field));
}

void token(frmCon &, const QString &line)
{
    const QString count = SplitFields(line)[1];
    if (count == QLatin1String("0"))
        return;
    IgnoreErrors([&] {
        ChatNotice(GetLangBlock(QStringLiteral("tokens")), QString(),
                   GetLangText(QStringLiteral("younowhave")) + u' ' + count + u' ' + GetLangText(QStringLiteral("tokens")),
                   platform::vbYellow);
    });
    gintTokens = TokenCountOf(count);
    IgnoreErrors([] {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lbltokens->setText(QString::number(gintTokens));
    });
    IgnoreErrors([] { EnableTreasureHunterWhenOwned(); });
}

void tokenadd(frmCon &, const QString &line)
{
    const qint64 added = ValLng(SplitFields(line)[1]);
    IgnoreErrors([&] {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lbltokens->setText(QString::number(SatAdd(ValLng(lobby->lbltokens->text()), added)));
    });
    gintTokens = TokenCount(SatAdd(gintTokens, added));
    IgnoreErrors([] { EnableTreasureHunterWhenOwned(); });
}

void gettokens(frmCon &con, const QString &line)
{
    gintTokens = TokenCountOf(SplitFields(line)[1]);
    if (gintTokens != 0) {
        if (con.lblsidegametag != QLatin1String("Treasure Hunter"))
            return;
        // A game already open keeps the lobby it found when it opened.
        const bool opening = !Forms::isLoaded<frmth>();
        const LobbyHold found = LobbyHold::Take();
        frmth *game = nullptr;
        IgnoreErrors([&] { game = &Forms::get<frmth>(); });
        if (game && opening)
            game->foundLobby = found;
        Steps step(game);
        step([&] { game->show(); });
        step([&] { game->Timer1->setEnabled(true); });
        return;
    }
    IgnoreErrors([] {
        ChatNotice(GetLangBlock(QStringLiteral("notenough")), QString(),
                   GetLangText(QStringLiteral("notenoughtokens")), platform::vbRed);
    });
    // An open game gives back the lobby it found; without one nothing was
    // taken, and a player busy elsewhere stays busy.
    Forms::unload<frmth>();
}

QString PrizeText(const Fields35 &f)
{
    const QString &kind = f[1];
    if (kind == QLatin1String("GP"))
        return QStringLiteral("You Win ") + f[2] + QStringLiteral("GP");
    if (kind == QLatin1String("Card")) {
        // The picture's file name without its extension; a shorter name is
        // shown as far as it goes.
        const QString file = DecodeBlanks(f[3]);
        return QStringLiteral("You got a(n) ") + file.left(std::max<qsizetype>(0, file.size() - 4));
    }
    if (kind == QLatin1String("Whammy"))
        return GetLangText(QStringLiteral("whammy"));
    return QStringLiteral("YOU WON! Prize: ") + f[4];
}

void treasurehunter(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    // The GP won counts whether or not the game is still open.
    if (f[1] == QLatin1String("GP")) {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lblgp->setText(QString::number(SatAdd(ValLng(lobby->lblgp->text()), ValLng(f[2]))));
    }
    if (frmth *game = Forms::loaded<frmth>())
        game->lblyouwin->setText(PrizeText(f));
}

}  // namespace economy
