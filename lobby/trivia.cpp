#include "lobby/trivia.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmtrivia.h"
#include "platform/colors.h"
#include "platform/timer.h"

#include <array>
#include <cmath>

namespace {

void sendLine(const QString &line)
{
    SendLine(line);
}

void sayLocally(const QString &text)
{
    IgnoreErrors([&] { ChatSay(gstrNick, QString(), text, platform::vbWhite); });
}

}  // namespace

int TriviaPoints(const QString &value)
{
    const double v = Val(value);
    if (!(v >= 0 && v <= 10))
        return 0;
    return static_cast<int>(std::nearbyint(v));  // halves to the even number
}

qint64 TriviaGp(const QString &value)
{
    const double v = std::floor(Val(value));
    // A negative prize would take GP from the winner and give it to the host.
    return v > 0 ? CLngSafe(v) : 0;
}

void CheckTriviaAnswer(const QString &nick, const QString &text)
{
    if (gintTriviaRunning != 1)
        return;
    frmtrivia *window = Forms::loaded<frmtrivia>();
    if (!window || window->answer.isEmpty())
        return;
    const QString kind = window->cmbtype->currentText();
    const bool free = kind == u"Free Trivia";
    const bool gp = kind == u"GP Trivia";
    const bool competition = kind == u"Competition Trivia";
    if (!free && !gp && !competition)
        return;
    if (text.toLower() != window->answer.toLower())
        return;

    // Closed before anything is sent: while the lines go out, neither the time
    // limit, Stop nor a second right answer can act on this question.
    window->answer.clear();
    window->timer_left->setEnabled(false);
    const QString prize = window->gpquestion;
    const int points = window->qnum;
    Steps step(window);

    QString said = QStringLiteral("(Trivia): ") + nick + QStringLiteral(" got it.  Answer: ") + text;
    if (gp)
        said += QStringLiteral(" [Player received ") + prize + QStringLiteral("GP]");
    sendLine(QStringLiteral("CHAT ") + said);
    sayLocally(said);
    if (gp) {
        sendLine(QStringLiteral("TRIVIAGP ") + nick + QLatin1Char(' ') + prize);
        IgnoreErrors([&] {
            if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
                lobby->lblgp->setText(QString::number(SatSub(ValLng(lobby->lblgp->text()), ValLng(prize))));
        });
    }
    if (competition)
        IgnoreErrors([&] { AddTriviaScore(nick, points); });

    // Stopped (or closed) while the lines went out: nothing more is asked.
    if (step.alive() && window->running())
        window->timer_next->setEnabled(true);
}

void AddTriviaScore(const QString &nick, int points)
{
    frmtrivia *window = Forms::loaded<frmtrivia>();
    if (!window)
        return;
    QListWidget *list = window->lstcomp;
    for (int i = 0; i < list->count(); ++i) {
        std::array<QString, 2> f;
        DivideLine(list->item(i)->text(), u" ", f);
        if (f[1] == nick) {
            list->item(i)->setText(QString::number(SatAdd(ValLng(f[0]), points)) + QLatin1Char(' ') + nick);
            return;
        }
    }
    // The list is sorted by text the way a sorted list box sorts: letter
    // case aside. A new entry goes before the first entry that sorts after it.
    const QString entry = QString::number(points) + QLatin1Char(' ') + nick;
    int at = 0;
    while (at < list->count() && QString::compare(list->item(at)->text(), entry, Qt::CaseInsensitive) <= 0)
        ++at;
    list->insertItem(at, entry);
}
