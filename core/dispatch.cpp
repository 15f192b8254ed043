#include "core/dispatch.h"

#include "core/frmcon.h"
#include "core/globals.h"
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
