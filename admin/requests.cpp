// The request queue: end-match and SP-exchange requests filed in the admin
// window, their removal when the server says one was answered, and the end of
// a match by a staff member. Granting and denying are the admin window's
// (admin/frmadmin.cpp).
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

namespace admin {

namespace {

// Tells the staff member locally that the request went out. The outcome is a separate notice,
// written by endmatch() when the server's line arrives.
void endMatchNotice()
{
    IgnoreErrors([] {
        ChatNotice(GetLangBlock(QStringLiteral("request")), QString(), GetLangText(QStringLiteral("endmatchrequest")),
                   platform::clrRequestBlue);
    });
}

// For the selected line "ENDGAME Ann" and the word ENDMATCH, this sends "TRIGGERREMOVE ENDGAME
// Ann" and then "ENDMATCH Ann". With no window or no selection it does nothing, not even the
// sound.
void endRequestedMatch(const char *word)
{
    frmadmin *window = Forms::loaded<frmadmin>();
    // Copies taken before the first send: the line may go meanwhile.
    const QString line = window ? window->SelectedRequest() : QString();
    if (line.isEmpty())
        return;
    const QString player = SplitFields(line)[1];
    IgnoreErrors([] { PlaySoundEffect(sndCommand); });
    SendLine(QStringLiteral("TRIGGERREMOVE ") + line);
    SendLine(QLatin1String(word) + QLatin1Char(' ') + player);
    endMatchNotice();
}

}  // namespace

// An empty line gives an empty Request. A kind not listed here keeps its line and kind but leaves
// player empty, so callers must test player before using it.
Request ReadRequest(const QString &line)
{
    Request r;
    if (line.isEmpty())
        return r;
    const Fields35 f = SplitFields(line);
    r.line = line;
    r.kind = f[0];
    if (r.kind == u"ENDGAME")
        r.player = f[1];
    else if (r.kind == u"SPGP" || r.kind == u"SPTOKEN")
        r.player = f[2];
    return r;
}

void AddAdminRequest(const QString &line)
{
    Forms::get<frmadmin>().AddRequest(line);
}

void mnupenaltyno_Click()
{
    endRequestedMatch("ENDMATCH");
}

void mnupenaltyyes_Click()
{
    endRequestedMatch("ENDMATCHPENALTY");
}

// Works from the player list, not from a filed request, so there is no TRIGGERREMOVE to send.
void mnuendmatch_Click()
{
    const QString player = SelectedPlayerNick();
    if (player.isEmpty())
        return;
    SendLine(QStringLiteral("ENDMATCH ") + player);
    endMatchNotice();
}

// Field 1 picks the kind: 1, 50 and Ann file "SPGP 50 Ann", while 2 files SPTOKEN. The amount
// stays ahead of the nickname because ReadRequest takes the third word as the player. Any other
// code files nothing, though the sound still plays.
void sprequest(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    IgnoreErrors([&] {
        if (f[1] == u"1")
            AddAdminRequest(QStringLiteral("SPGP ") + f[2] + QLatin1Char(' ') + f[3]);
        else if (f[1] == u"2")
            AddAdminRequest(QStringLiteral("SPTOKEN ") + f[2] + QLatin1Char(' ') + f[3]);
    });
    IgnoreErrors([] { PlaySoundEffect(sndRequestLog); });
}

void removetrigger(frmCon &, const QString &line)
{
    IgnoreErrors([&] {
        const qsizetype blank = line.indexOf(u' ');
        // The request text holds blanks itself, so everything after the first blank is taken
        // instead of one field. What remains, such as "ENDGAME Ann", has the same form as the
        // lines AddAdminRequest files.
        const QString text = TrimBlanks(blank < 0 ? QString() : line.mid(blank + 1));
        // A stray line never creates the window.
        if (frmadmin *window = Forms::loaded<frmadmin>())
            window->RemoveRequests(text);
    });
}

// Dropped unless the session state is exactly 1. Field 1 becomes the notice's name, and fields 2
// and 3 are joined by the translated "and".
void endmatch(frmCon &, const QString &line)
{
    if (gintSessionState != 1)
        return;
    const Fields35 f = SplitFields(line);
    IgnoreErrors([&] {
        ChatNotice(GetLangBlock(QStringLiteral("kill")), f[1],
                   GetLangText(QStringLiteral("endedmatch")) + QLatin1Char(' ') + f[2] + QLatin1Char(' ') +
                       GetLangText(QStringLiteral("and")) + QLatin1Char(' ') + f[3],
                   platform::RGB(128, 128, 255));
    });
}

}  // namespace admin
