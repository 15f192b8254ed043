// Stalemate offers and agreements, and the head-to-head records.
#include "lobby/stalemate.h"

#include "cardmatch/frmendmatch.h"
#include "cardmatch/matchkinds.h"
#include "cardmatch/matchwindows.h"
#include "challenges/rules.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/syshelpers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/lobbywords.h"
#include "platform/colors.h"
#include "platform/paths.h"
#include "sidegames/sidegameframe.h"

#include <algorithm>
#include <limits>

namespace {

const QString kStatsSection = QStringLiteral("Stats");

// The key of a kind, empty for any other kind.
QString KindKey(int kind)
{
    switch (kind) {
    case kHeadToHeadWins: return QStringLiteral("Wins");
    case kHeadToHeadLost: return QStringLiteral("Lost");
    case kHeadToHeadDraw: return QStringLiteral("Draw");
    default: return QString();
    }
}

// A nickname is a file name only when it is one plain path component. The
// helper refuses separators, "..", wildcards and control characters; a name
// merely holding ".." somewhere is refused as well.
std::optional<QString> PlainName(const QString &nick)
{
    std::optional<QString> safe = platform::SafeComponent(nick);
    if (!safe || safe->contains(QStringLiteral("..")) || safe->contains(QLatin1Char(':')))
        return std::nullopt;
    return safe;
}

}  // namespace

std::optional<StalemateMatch> FindStalemateMatch()
{
    const MatchKind *found = nullptr;
    for (const MatchKind &kind : MatchKinds())
        if (kind.offerRank > 0 && kind.isRunning() && (!found || kind.offerRank < found->offerRank))
            found = &kind;
    if (!found)
        return std::nullopt;
    return StalemateMatch{QLatin1String(found->board.name), QLatin1String(found->stalemateTag)};
}

StalemateWindows &StalemateWindowCalls()
{
    static StalemateWindows calls{
        [](const StalemateMatch &match, const QString &reason) {
            SetGameBoardEnabled(match.board, false);
            frmendmatch &box = Forms::get<frmendmatch>();
            box.Tag = match.tag;
            box.ShowInFrontOf(LoadedMatchWindow(match.board), QString());
            box.txtreason->setText(reason);
        },
        [] {
            for (const MatchKind &kind : MatchKinds())
                if (kind.cardGame)
                    kind.board.unload();
            UnloadMatchWindows({QStringLiteral("frmdisplaybox"), QStringLiteral("frmendmatch")});
        },
        [](int flag) { ClearMatchVariables(flag); },
    };
    return calls;
}

std::optional<QString> HeadToHeadRecordFile(const QString &opponent)
{
    const std::optional<QString> own = PlainName(gstrNick);
    const std::optional<QString> other = PlainName(opponent);
    if (!own || !other)
        return std::nullopt;
    return platform::AppPath(QStringLiteral("stats/") + *own + QLatin1Char('/') + *other + QStringLiteral(".kvs"));
}

void lobby::stalemate(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    StalemateWindows &windows = StalemateWindowCalls();

    if (f[1] != QLatin1String("1")) {
        // An offer: the running match's board is frozen while the player
        // decides in the end-match box.
        const std::optional<StalemateMatch> match = FindStalemateMatch();
        if (!match)
            return;
        if (windows.offer)
            windows.offer(*match, GetLangText(QStringLiteral("stalematecommand")));
        return;
    }

    // Both sides agreed: back to the lobby, whatever the match flags say.
    // The side-game boards stay open: their turn clocks must not forfeit
    // the match that was just called off.
    sidegames::StopSideGameTurnClocks();
    if (windows.closeBoards)
        windows.closeBoards();
    SetLobbyActionsEnabled(1);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->show();
    if (windows.clearMatchVariables)
        windows.clearMatchVariables(0);
    ChatNotice(GetLangBlock(QStringLiteral("ugame")), QString(), GetLangText(QStringLiteral("gamestalemated")),
               platform::vbYellow);
}

void IncrementHeadToHeadRecord(const QString &opponent, int kind)
{
    const QString key = KindKey(kind);
    const std::optional<QString> file = HeadToHeadRecordFile(opponent);
    if (key.isEmpty() || !file)
        return;
    // A record that cannot be read or written is lost quietly.
    try {
        const qint64 count = ValLng(ReadIni(kStatsSection, key, *file));
        const qint64 next = count < std::numeric_limits<qint32>::max() ? count + 1 : count;
        WriteIni(kStatsSection, key, QString::number(next), *file);
    } catch (const std::exception &) {
    }
}

qint32 ReadHeadToHeadRecord(const QString &opponent, int kind)
{
    const QString key = KindKey(kind);
    const std::optional<QString> file = HeadToHeadRecordFile(opponent);
    if (key.isEmpty() || !file)
        return 0;
    try {
        const qint64 count = ValLng(ReadIni(kStatsSection, key, *file));
        constexpr qint64 lowest = std::numeric_limits<qint32>::min();
        constexpr qint64 highest = std::numeric_limits<qint32>::max();
        return static_cast<qint32>(std::clamp(count, lowest, highest));
    } catch (const std::exception &) {
        return 0;
    }
}
