// Quick figures about one player: the queries of the two "Quickdata" menus
// and the notices of the server's answers. Nothing is kept.
#include "admin/adminwords.h"
#include "admin/frmadmin.h"
#include "admin/staff.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "lobby/usermenu.h"
#include "platform/colors.h"

#include <initializer_list>

namespace admin {

namespace {

// The two "all" items send these words in this order, one line each. QUICKSP has no item of its
// own in either menu, so only those two items ask for it.
const char *const kCheckAll[] = {"QUICKSP",    "QUICKSOLD",   "QUICKDECK",   "QUICKGP",
                                 "QUICKCARDS", "QUICKSTATGP", "QUICKSTATSP", "QUICKPLAY"};

// Sends one line per word, so {"QUICKGP"} for Ann goes out as "QUICKGP Ann". The nickname is not
// checked here: callers return early on an empty one, which would otherwise send a query naming
// nobody.
void ask(std::initializer_list<const char *> words, const QString &player)
{
    for (const char *word : words)
        SendLine(QLatin1String(word) + QLatin1Char(' ') + player);
}

// The player list's items: for the selected player, without a sound.
void askForSelected(std::initializer_list<const char *> words)
{
    const QString player = SelectedPlayerNick();
    if (player.isEmpty())
        return;
    ask(words, player);
}

// The nickname is read once, before the first send, so all the queries name the same player even
// if the selection changes.
void askForAllSelected()
{
    const QString player = SelectedPlayerNick();
    if (player.isEmpty())
        return;
    // An initializer list cannot be made from an array, so the words are passed to ask() one at a
    // time.
    for (const char *word : kCheckAll)
        ask({word}, player);
}

// The admin window's items: for the requesting player of the selected line,
// only while on duty.
QString requestingPlayer(bool withSound)
{
    // The sound comes before the checks, so a click is heard even when nothing is selected or the
    // user is off duty and no query follows.
    if (withSound)
        IgnoreErrors([] { PlaySoundEffect(sndCommand); });
    const frmadmin *window = Forms::loaded<frmadmin>();
    const QString line = window ? window->SelectedRequest() : QString();
    if (line.isEmpty() || gintAdmin != -1)
        return QString();
    // ReadRequest finds the nickname by the kind of request, since its place in the line differs:
    // Ann is the second word of "ENDGAME Ann" but the third of "SPGP 50 Ann".
    return StripRankSymbol(ReadRequest(line).player);
}

void askForRequest(const char *word, bool withSound = true)
{
    const QString player = requestingPlayer(withSound);
    if (!player.isEmpty())
        ask({word}, player);
}

// Writes field 1 as the player and puts field 2 between lead and tail, which bring their own
// blanks. With fields Ann and 50, quickgp() shows "has given 50 gp" for Ann.
void answer(const QString &line, const char *lead, const char *tail)
{
    const Fields35 f = SplitFields(line);
    IgnoreErrors([&] {
        ChatNotice(GetLangBlock(QStringLiteral("quickdata")), f[1],
                   QLatin1String(lead) + f[2] + QLatin1String(tail), platform::clrPaleCyan);
    });
}

}  // namespace

// --- The player list's "Quickdata" ------------------------------------------------------

void mnucheckall_Click() { askForAllSelected(); }
void mnuqdcards_Click() { askForSelected({"QUICKCARDS"}); }
void mnuqdgp_Click() { askForSelected({"QUICKGP"}); }
void mnuqdredecks_Click() { askForSelected({"QUICKDECK"}); }
void mnuqdsoldcards_Click() { askForSelected({"QUICKSOLD"}); }
void mnucheckplaying_Click() { askForSelected({"QUICKPLAY"}); }
void mnucheckgp_Click() { askForSelected({"QUICKSTATGP"}); }
void mnuchecksp_Click() { askForSelected({"QUICKSTATSP"}); }

// --- The admin window's "QuickData" -----------------------------------------------------

void mnuadminall_Click()
{
    const QString player = requestingPlayer(true);
    if (player.isEmpty())
        return;
    // requestingPlayer() has already run once for the whole batch. Calling askForRequest() in this
    // loop would play the sound for every word.
    for (const char *word : kCheckAll)
        ask({word}, player);
}

void mnuadmincards_Click() { askForRequest("QUICKCARDS"); }
void mnuadmingp_Click() { askForRequest("QUICKGP"); }
void mnuadmindecks_Click() { askForRequest("QUICKDECK"); }
void mnuadminsold_Click() { askForRequest("QUICKSOLD"); }
void mnuadminplaying_Click() { askForRequest("QUICKPLAY"); }
void mnuqdgpstat_Click() { askForRequest("QUICKSTATGP"); }
// The one item of this menu that asks without the command sound.
void mnuqdstatsp_Click() { askForRequest("QUICKSTATSP", false); }

// --- Answers ------------------------------------------------------------------------------

void quicksp(frmCon &, const QString &line) { answer(line, "has traded ", " SP"); }
void quicksold(frmCon &, const QString &line) { answer(line, "has sold ", " cards"); }
void quickdeck(frmCon &, const QString &line) { answer(line, "has had ", " redecks"); }
void quickgp(frmCon &, const QString &line) { answer(line, "has given ", " gp"); }
void quickcards(frmCon &, const QString &line) { answer(line, "has given ", " cards"); }
// The wording keeps the two GP figures apart: "has given" in quickgp(), plain "has" here.
void quickstatgp(frmCon &, const QString &line) { answer(line, "has ", " GP"); }
void quickstatsp(frmCon &, const QString &line) { answer(line, "has ", " SP"); }

void quickplay(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    // Only the exact word "true" counts as playing; any other value gives "is not playing." Fields
    // 3 to 7 are read only in the first case: Bob, 2, 1, 40 and third become "is playing against
    // Bob. The score is: 2-1 with 40 cards have been played in the third game."
    const QString text =
        f[2] == u"true"
            ? QStringLiteral("is playing against ") + f[3] + QStringLiteral(". The score is: ") + f[4] +
                  QLatin1Char('-') + f[5] + QStringLiteral(" with ") + f[6] +
                  QStringLiteral(" cards have been played in the ") + f[7] + QStringLiteral(" game.")
            : QStringLiteral("is not playing.");
    IgnoreErrors([&] { ChatNotice(GetLangBlock(QStringLiteral("quickdata")), f[1], text, platform::clrPaleCyan); });
}

}  // namespace admin
