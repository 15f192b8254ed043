#include "core/dispatch.h"

#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/chatwriters.h"
#include "platform/dialogs.h"

#include <QHash>

namespace {

// --- Words handled inside the receive loop ---

void ping(frmCon &con, QString &)
{
    con.SendToServer(QStringLiteral("PING"));
}

void chpassWrongPass(frmCon &, QString &)
{
    platform::MsgBox(QStringLiteral("Whoops, you entered the wrong old password.  Try again."),
                     platform::vbOKOnly | platform::vbCritical, QStringLiteral("Error"));
}

void chpassOk(frmCon &, QString &)
{
    platform::MsgBox(QStringLiteral("Your password has been changed."), platform::vbOKOnly | platform::vbInformation,
                     QStringLiteral("Password Confirmed"));
}

void intCheck(frmCon &, QString &)
{
    gintTopBannerClicks = 0;
    gintBottomBannerClicks = 0;
}

struct Entry {
    const char *word;
    DispatchHandler handler;
};

// One row per command word. Handlers that take the line get it whole; the
// others are called without it.
const Entry kTable[] = {
    // Inline
    {"PING", ping},
    {"CHPASS-WRONGPASS", chpassWrongPass},
    {"CHPASS-OK", chpassOk},
    {"INTCHECK", intCheck},

    // Session frame
    {"EXIT", [](frmCon &c, QString &line) { c.exit(line); }},
    {"UPDATE", [](frmCon &c, QString &) { c.update(); }},
    {"NOQUIT", [](frmCon &c, QString &) { c.noquit(); }},
    {"QUITOKAY", [](frmCon &c, QString &) { c.quitokay(); }},

    // Login and session entry
    {"SHOWMENU", [](frmCon &c, QString &) { c.showmenu(); }},
    {"LOADGAME-OK", [](frmCon &c, QString &) { c.loadgameok(); }},
    {"VARIABLES", [](frmCon &c, QString &line) { c.variables(line); }},
    {"MOTD", [](frmCon &c, QString &line) { c.motd(line); }},
    {"CARD", [](frmCon &c, QString &line) { c.card(line); }},
    {"NEWPLAYER", [](frmCon &c, QString &line) { c.newplayer(line); }},
    {"SHOWMAIN", [](frmCon &c, QString &line) { c.showmain(line); }},
    {"NEWUSEROK", [](frmCon &c, QString &) { c.newuserok(); }},
    {"NEWUSER-OK", [](frmCon &c, QString &) { c.newuserok(); }},
    {"LOADGAME-NOSUCHNICK", [](frmCon &c, QString &) { c.loadgamenosuchnick(); }},
    {"LOADGAME-WRONGPASS", [](frmCon &c, QString &) { c.loadgamewrongpass(); }},
    {"NEWUSER-NICKEXIST", [](frmCon &c, QString &) { c.newusernickexist(); }},
    {"NEWUSER-EMAILEXIST", [](frmCon &c, QString &) { c.newuseremailexist(); }},
    {"LOAD-ONLINE", [](frmCon &c, QString &) { c.loadonline(); }},
    {"REGFAILED", [](frmCon &c, QString &) { c.regfailed(); }},

    // Chat writers
    {"CHATCLEAR", [](frmCon &, QString &) { ChatClearCommand(); }},

    // Private messages
    {"INPM", [](frmCon &c, QString &line) { c.inpm(line); }},

    // Lobby chat reception
    {"CHAT", [](frmCon &c, QString &line) { c.chat(line); }},

    // Stalemate and records
    {"STALEMATE", [](frmCon &c, QString &line) { c.stalemate(line); }},

    // Lobby notices
    {"REMPLAYER", [](frmCon &c, QString &line) { c.remplayer(line); }},
    {"MATCH", [](frmCon &c, QString &line) { c.match(line); }},
    {"DECKCOMMAND", [](frmCon &c, QString &line) { c.deckcommand(line); }},
    {"ADDBLOCK", [](frmCon &c, QString &line) { c.addblock(line); }},
    {"CHALLENGESTART", [](frmCon &c, QString &line) { c.challengestart(line); }},
    {"ALLGAMES", [](frmCon &c, QString &) { c.allgames(); }},
    {"KVOGAMES", [](frmCon &c, QString &) { c.kvogames(); }},
    {"ORROWINDGAMES", [](frmCon &c, QString &) { c.orrowindgames(); }},
    {"CWGAMES", [](frmCon &c, QString &) { c.cwgames(); }},
    {"INVALIDCOMMAND", [](frmCon &c, QString &line) { c.invalidcommand(line); }},
    {"WORDCOMMAND", [](frmCon &c, QString &line) { c.wordcommand(line); }},
    {"WHERE", [](frmCon &c, QString &line) { c.where(line); }},
    {"SOUNDWAV", [](frmCon &c, QString &line) { c.soundwav(line); }},
    {"TEXTAD", [](frmCon &c, QString &line) { c.textad(line); }},

    // Rooms
    {"ROOMLIST", [](frmCon &c, QString &line) { c.roomlist(line); }},
    {"CHATROOM", [](frmCon &c, QString &line) { c.chatroom(line); }},
};

const QHash<QString, DispatchHandler> &table()
{
    static const QHash<QString, DispatchHandler> t = [] {
        QHash<QString, DispatchHandler> h;
        for (const Entry &e : kTable)
            h.insert(QString::fromLatin1(e.word), e.handler);
        return h;
    }();
    return t;
}

}  // namespace

DispatchHandler FindHandler(const QString &word)
{
    return table().value(word, nullptr);
}

QStringList DispatchWords()
{
    QStringList words;
    for (const Entry &e : kTable)
        words << QString::fromLatin1(e.word);
    return words;
}
