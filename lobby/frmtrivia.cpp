/*
 * Runs a quiz that the player hosts in the lobby chat, with questions read from an INI-style file.
 * Begin checks the settings, locks the controls, announces the trivia and draws question numbers
 * at random. Two timers then drive it: timer_next opens a question after a pause, timer_left
 * closes one nobody won and starts the pause again, until the count is reached and EndTrivia
 * unlocks the window. The member answer holds the open question's solution and is emptied before a
 * closing line goes out. The window may be gone after a send, so methods ask Steps::alive() before
 * touching members again.
 */
#include "lobby/frmtrivia.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/trivia.h"
#include "platform/listbox.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

constexpr int kPauseMs = 25000;     // between questions
constexpr int kTimeLimitMs = 60000; // for one question
// Caps both the number of questions asked and the question numbers drawn: from a file that
// declares 40000 questions, only 1 to 32767 can come up.
constexpr int kMostQuestions = 32767;

// These texts are shown in the combo boxes and also compared with currentText() to choose the
// question flow, and the kind is quoted in the opening announcement. Changing one changes all of
// these together.
const QString kGpTrivia = QStringLiteral("GP Trivia");
const QString kFreeTrivia = QStringLiteral("Free Trivia");
const QString kCompetitionTrivia = QStringLiteral("Competition Trivia");
const QString kFixed = QStringLiteral("Fixed");
const QString kVariable = QStringLiteral("Variable");

ClickLabel *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &where)
{
    auto *b = new ClickLabel(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setAlignment(Qt::AlignCenter);
    b->setFrameShape(QFrame::Box);
    b->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
    platform::PlacePixels(b, where);
    return b;
}

// The parent owns the label, so the constructor can drop the returned pointer for captions that
// never change.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QRect &where)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);  // file paths and titles are shown as they are
    platform::PlacePixels(l, where);
    return l;
}

// Drawn at 40 by 16 pixels, the size decline_switch is given, so the picture fills the label
// exactly.
QPixmap switchPicture(bool on)
{
    QPixmap p(40, 16);
    p.fill(on ? QColor(0, 140, 0) : QColor(140, 0, 0));
    QPainter painter(&p);
    painter.setPen(Qt::white);
    painter.setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
    painter.drawText(p.rect(), Qt::AlignCenter, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    return p;
}

// The host's GP as the lobby displays it, read from the label's text. Without a loaded lobby it
// counts as 0, which makes every prize above 0 more than the host can pay.
qint64 hostGp()
{
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        return ValLng(lobby->lblgp->text());
    return 0;
}

// The whole-number part of a value as decimal text.
QString wholeText(double v)
{
    // Floor, not truncation: 12.7 becomes 12, but -0.5 becomes -1, so a small negative prize stays
    // negative and is refused at Begin.
    return QString::number(CLngSafe(std::floor(v)));
}

}  // namespace

const QStringList &frmtrivia::Kinds()
{
    // No kind without a question flow is offered: such a trivia would lock
    // the window and ask nothing until Stop.
    static const QStringList kinds = {kGpTrivia, kFreeTrivia, kCompetitionTrivia};
    return kinds;
}

// Builds the controls in their starting state: no kind chosen, and the kind and question count
// disabled until command1_Click accepts a file. Signals are connected only after all controls
// exist, because the combo box handlers reach cmdbegin and txtfixed.
frmtrivia::frmtrivia()
{
    setObjectName(QStringLiteral("frmtrivia"));
    setWindowTitle(QStringLiteral("Trivia Panel"));
    StyleLobbyToolWindow(this);
    setFixedSize(480, 400);

    command1 = makeButton(this, "command1", QStringLiteral("Load File"), QRect(20, 40, 90, 22));
    lbllocation = makeLabel(this, "lbllocation", QString(), QRect(120, 40, 340, 22));
    makeLabel(this, "lblquestioncaption", QStringLiteral("Questions:"), QRect(20, 70, 80, 20));
    lblquestion = makeLabel(this, "lblquestion", QString(), QRect(100, 70, 80, 20));
    makeLabel(this, "lbltopiccaption", QStringLiteral("Topic:"), QRect(190, 70, 50, 20));
    lbltopic = makeLabel(this, "lbltopic", QString(), QRect(240, 70, 220, 20));

    cmbtype = new QComboBox(this);
    cmbtype->setObjectName(QStringLiteral("cmbtype"));
    cmbtype->addItems(Kinds());
    // Adding items to an empty combo box selects the first one; -1 takes that back, so the host
    // has to choose a kind before Begin is enabled.
    cmbtype->setCurrentIndex(-1);
    cmbtype->setEnabled(false);
    platform::PlacePixels(cmbtype, 20, 100, 160, 22);

    cmbgptype = new QComboBox(this);
    cmbgptype->setObjectName(QStringLiteral("cmbgptype"));
    cmbgptype->addItems({kFixed, kVariable});
    cmbgptype->setCurrentIndex(-1);
    platform::PlacePixels(cmbgptype, 190, 100, 100, 22);

    txtfixed = new QLineEdit(this);
    txtfixed->setObjectName(QStringLiteral("txtfixed"));
    platform::PlacePixels(txtfixed, 300, 100, 60, 22);
    txtfixed->setVisible(false);
    txtfixed->setEnabled(false);

    makeLabel(this, "lblaskcaption", QStringLiteral("Ask:"), QRect(20, 132, 40, 20));
    txtquestions = new QLineEdit(this);
    txtquestions->setObjectName(QStringLiteral("txtquestions"));
    platform::PlacePixels(txtquestions, 60, 130, 60, 22);
    txtquestions->setEnabled(false);

    imganswers = makeButton(this, "imganswers", QStringLiteral("Reveal answers"), QRect(190, 130, 100, 22));
    switchOn = switchPicture(true);
    switchOff = switchPicture(false);
    decline_switch = new QLabel(this);
    decline_switch->setObjectName(QStringLiteral("decline_switch"));
    platform::PlacePixels(decline_switch, 300, 133, 40, 16);
    decline_switch->setPixmap(switchOff);

    lstcomp = new platform::ListBox(this);
    lstcomp->setObjectName(QStringLiteral("lstcomp"));
    platform::PlacePixels(lstcomp, 20, 165, 440, 180);
    lstcomp->installEventFilter(this);
    // Never shown: it holds the drawn question numbers in the order they will be asked, and row
    // intasked is the next one.
    lstorder = new platform::ListBox(this);
    lstorder->setObjectName(QStringLiteral("lstorder"));
    lstorder->setVisible(false);

    cmdbegin = makeButton(this, "cmdbegin", QStringLiteral("Begin"), QRect(60, 360, 90, 24));
    cmdstop = makeButton(this, "cmdstop", QStringLiteral("Stop"), QRect(195, 360, 90, 24));
    cmdexit = makeButton(this, "cmdexit", QStringLiteral("Exit"), QRect(330, 360, 90, 24));
    cmdstop->setEnabled(false);

    timer_next = new platform::Timer(this);
    timer_next->setInterval(kPauseMs);
    // Ticks come from the event loop with no caller to handle an exception, so both timer handlers
    // run inside IgnoreErrors.
    timer_next->onTick = [this] { IgnoreErrors([this] { nextquestion(); }); };
    timer_left = new platform::Timer(this);
    timer_left->setInterval(kTimeLimitMs);
    timer_left->onTick = [this] { IgnoreErrors([this] { timer_left_Timer(); }); };

    connect(command1, &ClickLabel::Click, this, [this] { command1_Click(); });
    connect(cmbtype, &QComboBox::currentIndexChanged, this, [this] { cmbtype_Click(); });
    connect(cmbgptype, &QComboBox::currentIndexChanged, this, [this] { cmbgptype_Click(); });
    connect(imganswers, &ClickLabel::Click, this, [this] { imganswers_Click(); });
    connect(cmdbegin, &ClickLabel::Click, this, [this] { cmdbegin_Click(); });
    connect(cmdstop, &ClickLabel::Click, this, [this] { cmdstop_Click(); });
    // Queued: Exit unloads the window it belongs to.
    connect(cmdexit, &ClickLabel::Click, this, [this] { cmdexit_Click(); }, Qt::QueuedConnection);

    updateBegin();
}

frmtrivia::~frmtrivia() = default;

void frmtrivia::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/trivia-bot.jpg"), &Picture,
                 {command1, cmdbegin, cmdstop, cmdexit, imganswers, cmbtype, cmbgptype, lstcomp});
}

// --- Locking -----------------------------------------------------------------------

void frmtrivia::lock()
{
    // nextquestion reads the file path, kind and prize from the controls again for every question,
    // so none of them may change during a run. Stop is the one button left on.
    m_running = true;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdbegin, cmdexit, command1, cmbtype, cmbgptype, txtfixed,
                                                       txtquestions, imganswers})
        w->setEnabled(false);
    cmdstop->setEnabled(true);
}

void frmtrivia::unlock()
{
    // Cleared first, because updateBegin() refuses Begin while m_running is set.
    m_running = false;
    // Enabling the kind and the count without a check is right here: Begin needs a chosen kind,
    // and the kind can be chosen only after a valid file was loaded.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdexit, command1, cmbtype, cmbgptype, txtquestions,
                                                       imganswers})
        w->setEnabled(true);
    // Handled apart from the others, since the prize field is in use for the Fixed choice only.
    txtfixed->setEnabled(cmbgptype->currentText() == kFixed);
    cmdstop->setEnabled(false);
    updateBegin();
}

// Begin needs no running trivia and a known kind; GP Trivia also needs Fixed or Variable chosen.
// The numbers are not looked at here but in cmdbegin_Click, which reports them with a message.
void frmtrivia::updateBegin()
{
    const QString kind = cmbtype->currentText();
    bool can = !m_running && Kinds().contains(kind);
    if (kind == kGpTrivia)
        can = can && (cmbgptype->currentText() == kFixed || cmbgptype->currentText() == kVariable);
    cmdbegin->setEnabled(can);
}

// Sends a line to the server and then shows the host's own wording of it in the local chat. False
// means the window went away in between, and the caller must return without touching a member. A
// failure of the local display is ignored, while one from SendLine reaches the caller.
bool frmtrivia::announce(const QString &line, const QString &local)
{
    Steps step(this);
    SendLine(line);
    if (!step.alive())
        return false;
    IgnoreErrors([&] { ChatSay(gstrNick, QString(), local, platform::vbWhite); });
    return step.alive();
}

// --- Question file ---------------------------------------------------------------------

void frmtrivia::command1_Click()
{
    PlaySoundEffect(sndCommand);
    // Off while the dialog is open, so that a second click cannot open another one. Every path on
    // which the window survives reaches the last line, which decides the state again.
    command1->setEnabled(false);
    Steps step(this);
    const QString file = platform::OpenFileDialog(QStringLiteral("Find Trivia Bot File"),
                                                  platform::AppPath(QStringLiteral("bottxt")),
                                                  QStringLiteral("Text Files (*.txt)"));
    if (!step.alive())
        return;
    // An empty name means the dialog was cancelled: the file loaded before stays in use.
    if (!file.isEmpty()) {
        QString questions, title;
        // A failed read leaves the strings empty, so an unreadable file gets the same message as
        // one without Questions or Title in its Data section. The labels change only when both are
        // present, which keeps the previous file intact.
        IgnoreErrors([&] {
            questions = ReadIni(QStringLiteral("Data"), QStringLiteral("Questions"), file);
            title = ReadIni(QStringLiteral("Data"), QStringLiteral("Title"), file);
        });
        if (!questions.isEmpty() && !title.isEmpty()) {
            lbllocation->setText(file);
            lblquestion->setText(questions);
            lbltopic->setText(title);
            txtquestions->setEnabled(true);
            cmbtype->setEnabled(true);
        } else {
            platform::MsgBox(QStringLiteral("Not a valid trivia bot file"));
            if (!step.alive())
                return;
        }
    }
    // Locked while a trivia runs; the file stays as it is then.
    command1->setEnabled(!m_running);
}

void frmtrivia::cmbtype_Click()
{
    updateBegin();
}

void frmtrivia::cmbgptype_Click()
{
    const bool fixed = cmbgptype->currentText() == kFixed;
    txtfixed->setVisible(fixed);
    // updateBegin() does not cover this field, so the running state is checked here as well.
    txtfixed->setEnabled(fixed && !m_running);
    updateBegin();
}

void frmtrivia::imganswers_Click()
{
    PlaySoundEffect(sndCommand);
    // Only the time limit's message looks at this value: at 1 it adds the answer nobody found. The
    // button is locked during a run, so one setting holds for all its questions.
    intreveal = intreveal == 0 ? 1 : 0;
    decline_switch->setPixmap(intreveal == 1 ? switchOn : switchOff);
}

// --- Begin, Stop, Exit -----------------------------------------------------------------

void frmtrivia::cmdbegin_Click()
{
    const QString kind = cmbtype->currentText();
    // The button is off for a kind without questions; a click that still
    // arrives (by code) starts nothing.
    if (m_running || !cmdbegin->isEnabled())
        return;
    PlaySoundEffect(sndCommand);
    // Locked before the checks, so each refusal below has to unlock again. It does so before its
    // message box and touches no member after it, as the window may be gone once the box closes.
    lock();
    lstcomp->clear();
    lstorder->clear();

    // The field is rewritten as the whole number that will really be used: 12.7 becomes 12 in the
    // check, the announcement and each question.
    txtfixed->setText(wholeText(Val(txtfixed->text())));
    if (kind == kGpTrivia && cmbgptype->currentText() == kFixed) {
        const qint64 fixed = ValLng(txtfixed->text());
        const QString title = GetLangBlock(QStringLiteral("matherror"));
        if (fixed <= 0) {
            unlock();
            platform::MsgBox(GetLangText(QStringLiteral("fixedgperror")), platform::vbCritical, title);
            return;
        }
        // A fixed prize must be covered for the whole run in advance. With 100 GP, 4 questions at
        // 30 need 120 and are refused, while 3 questions need 90 and pass.
        if (double(hostGp()) < double(fixed) * Val(txtquestions->text())) {
            unlock();
            platform::MsgBox(GetLangText(QStringLiteral("matherror")), platform::vbCritical, title);
            return;
        }
    } else {
        // The other kinds do not use a fixed prize, so a number left from an earlier choice is
        // removed.
        txtfixed->setText(QString());
    }

    const double count = Val(txtquestions->text());
    const double available = Val(lblquestion->text());
    // Written as what must hold, so a count of 0, a negative one or an empty field is refused too.
    // With 50 questions in the file, 50 is accepted and 51 is not.
    if (!(count > 0 && count <= available && count <= kMostQuestions)) {
        unlock();
        platform::MsgBox(GetLangText(QStringLiteral("toomanyquestions")));
        return;
    }
    // Fractions pass the check above: 2.5 asks 2 questions and 3.5 asks 4.
    intrequested = static_cast<int>(std::nearbyint(count));  // halves to the even number

    const QString tail = QStringLiteral(
                             ". Typing the answers in the chat is okay, must be spelled correctly with proper spacing "
                             "for it to count.  Each correct answer is worth ") +
                         wholeText(Val(txtfixed->text())) + QStringLiteral("GP");
    const QString body = QStringLiteral(" the Trivia Tech Bot (Powered by Quillsark).  The upcoming trivia is a: ") +
                         kind + QStringLiteral(" and is based on ") + lbltopic->text() + tail;
    if (!announce(QStringLiteral("CHAT ") + gstrNick + QStringLiteral(" has enabled") + body,
                  QStringLiteral("You have enabled") + body))
        return;
    // Stopped while the announcement went out.
    if (!m_running)
        return;

    // The first question is not asked here: it comes with the first tick, 25 seconds after the
    // announcement, which gives the players time to gather.
    timer_next->setEnabled(true);
    intasked = 0;

    // intrequested distinct numbers from 1 to Q in random order.
    const double q = std::min(available, double(kMostQuestions));
    // Mirrors the numbers already in lstorder, so a repeated draw is found without searching the
    // list's texts.
    QSet<int> queued;
    auto &rng = platform::Clock::instance();
    // Repeats are drawn again until enough distinct numbers are queued. This ends because the
    // count was checked against the number available.
    while (lstorder->count() < intrequested) {
        // With q = 10, a random value of 0.37 gives floor(3.7) + 1 = 4; values from 0 up to just
        // below 1 cover 1 to 10.
        const int k = static_cast<int>(std::floor(rng.rnd() * q)) + 1;
        if (queued.contains(k))
            continue;
        queued.insert(k);
        lstorder->addItem(QString::number(k));
    }
}

bool frmtrivia::IsQuestionQueued(int k) const
{
    const QString text = QString::number(k);
    for (int i = 0; i < lstorder->count(); ++i)
        if (lstorder->item(i)->text() == text)
            return true;
    return false;
}

void frmtrivia::cmdstop_Click()
{
    PlaySoundEffect(sndCommand);
    // Closed before anything is sent: no answer or time limit acts on it
    // while the line goes out.
    answer.clear();
    timer_left->setEnabled(false);
    timer_next->setEnabled(false);
    // Also seen by a Begin whose announcement is still going out: it finds the flag cleared and
    // starts no timer.
    m_running = false;
    if (!announce(QStringLiteral("CHAT ") + gstrNick + QStringLiteral(" has ended the trivia."),
                  QStringLiteral("(Trivia): Trivia has ended. ")))
        return;
    unlock();
}

void frmtrivia::cmdexit_Click()
{
    PlaySoundEffect(sndCommand);
    // Done before the unload, since no member may be used after it.
    lobbyHold.GiveBack();
    Forms::unload<frmtrivia>();
}

// --- Asking ----------------------------------------------------------------------------

void frmtrivia::nextquestion()
{
    // Each pause is meant for one question, so the timer is stopped at its first tick and started
    // anew when that question is over.
    timer_next->setEnabled(false);
    timer_left->setEnabled(false);
    if (!m_running)
        return;
    // The run ends at the tick after the last question. With 3 requested and 3 asked, 3 + 1 > 3
    // holds. The second test keeps the row below inside the list.
    if (intasked + 1 > intrequested || intasked >= lstorder->count()) {
        EndTrivia();
        return;
    }
    // intasked counts the questions already asked, so it is the zero-based row of the next one.
    // Raised afterwards, it is the number players see: row 0 is Question #1.
    const int k = ValInt(lstorder->item(intasked)->text());
    ++intasked;
    const QString file = lbllocation->text();
    const QString section = QString::number(k);
    QString question, fileAnswer, gp, points;
    // The section is named after the question number. If a read throws, the later ones are skipped
    // and their values stay empty.
    IgnoreErrors([&] {
        question = ReadIni(section, QStringLiteral("Question"), file);
        fileAnswer = ReadIni(section, QStringLiteral("Answer"), file);
        gp = ReadIni(section, QStringLiteral("GP"), file);
        points = ReadIni(section, QStringLiteral("Points"), file);
    });

    const QString kind = cmbtype->currentText();
    const QString n = QString::number(intasked);
    QString text;
    if (kind == kFreeTrivia) {
        // In each branch the answer is set before the question is sent, so a reply arriving during
        // the send can already be matched.
        answer = fileAnswer;
        text = QStringLiteral("Trivia Question (Free Trivia - Question #") + n + QStringLiteral("): ") + question;
    } else if (kind == kGpTrivia && cmbgptype->currentText() == kFixed) {
        txtfixed->setText(wholeText(Val(txtfixed->text())));
        answer = fileAnswer;
        gpquestion = txtfixed->text();
    } else if (kind == kGpTrivia && cmbgptype->currentText() == kVariable) {
        answer = fileAnswer;
        // A variable prize comes from the file and was not checked at Begin, so it is held against
        // the host's GP question by question. With 50 GP, a question worth 80 is still asked, but
        // for 0.
        gpquestion = QString::number(TriviaGp(gp));
        if (hostGp() < ValLng(gpquestion))
            gpquestion = QStringLiteral("0");
    } else if (kind == kCompetitionTrivia) {
        qnum = TriviaPoints(points);
        answer = fileAnswer;
        gpquestion = gp;
        text = QStringLiteral("Trivia Question (Competition Trivia [Fixed: ") + QString::number(qnum) +
               QStringLiteral("] - Question #") + n + QStringLiteral("): ") + question;
    } else {
        // Begin is not offered for such a trivia; should one run anyway, it
        // ends instead of waiting for Stop.
        EndTrivia();
        return;
    }
    // Built after the branches because Fixed and Variable share this wording and differ only in
    // how gpquestion was found.
    if (kind == kGpTrivia)
        text = QStringLiteral("Trivia Question (GP Trivia [Fixed: ") + gpquestion + QStringLiteral("] - Question #") +
               n + QStringLiteral("): ") + question;

    gintTriviaRunning = 1;
    if (!announce(QStringLiteral("CHAT ") + text, text))
        return;
    // A question won while it was being sent has started the pause already;
    // otherwise its time limit runs (an empty answer cannot be won, so such a
    // question ends by its time limit).
    if (m_running && !timer_next->Enabled())
        timer_left->setEnabled(true);
}

// Closes a question nobody won in time: shows and sends the message, then starts the pause. After
// the last question that pause still runs, and nextquestion ends the trivia when it is over.
void frmtrivia::timer_left_Timer()
{
    timer_left->setEnabled(false);
    if (!m_running)
        return;
    // Closed before anything is sent.
    const QString open = answer;
    answer.clear();
    const QString text = intreveal == 1
                             ? QStringLiteral("(Trivia): No one got the correct answer.  Time is up.  Answer: ") + open
                             : QStringLiteral("(Trivia): No one got the correct answer.  Time is up.");
    Steps step(this);
    IgnoreErrors([&] { ChatSay(gstrNick, QString(), text, platform::vbWhite); });
    if (!step.alive())
        return;
    SendLine(QStringLiteral("CHAT ") + text);
    // Stop may have been pressed during the send. Starting the pause then would leave a timer
    // running for a trivia that has ended.
    if (!step.alive() || !m_running)
        return;
    timer_next->setEnabled(true);
}

// Ends a run that has asked all its questions. The timers and the answer are shut down before the
// first line is sent, and the controls are unlocked only after the last one, so no new run can
// clear the scores while they are read out.
void frmtrivia::EndTrivia()
{
    Steps step(this);
    timer_next->setEnabled(false);
    timer_left->setEnabled(false);
    answer.clear();
    SendLine(QStringLiteral("CHAT ") +
             QStringLiteral("Trivia has ended.  Number of requested asked questions has been met."));
    if (!step.alive())
        return;
    if (cmbtype->currentText() == kCompetitionTrivia) {
        TallyCompetitionScores();
        if (!step.alive())
            return;
    }
    IgnoreErrors([&] {
        ChatSay(gstrNick, QString(),
                QStringLiteral("(Trivia): Trivia has ended.  Number of requested asked questions has been met."),
                platform::vbWhite);
    });
    if (!step.alive())
        return;
    // m_running stays set until unlock(), so the timers are switched off once more after the sends
    // and before a new run becomes possible.
    timer_next->setEnabled(false);
    timer_left->setEnabled(false);
    unlock();
}

void frmtrivia::TallyCompetitionScores()
{
    Steps step(this);
    // The lines are copied out before anything is sent, so the scores read out and the winner come
    // from the same state even if the list changes meanwhile.
    QStringList entries;
    for (int i = 0; i < lstcomp->count(); ++i)
        entries << lstcomp->item(i)->text();

    double best = 0;
    QString winner, winnerScore;
    QList<std::array<QString, 2>> split;
    for (const QString &entry : entries) {
        // A line is the score, a space and the name: "30 Anna" splits into "30" and "Anna" and is
        // read out as "Anna -> 30".
        std::array<QString, 2> f;
        DivideLine(entry, u" ", f);
        split << f;
        const double score = Val(f[0]);
        // Strictly greater, starting from 0: of two equal best scores the one higher in the list
        // wins, and a score of 0 never does.
        if (score > best) {
            best = score;
            winnerScore = f[0];
            winner = f[1];
        }
    }

    if (!announce(QStringLiteral("CHAT Here are the ending scores: "), QStringLiteral("Here are the ending scores: ")))
        return;
    for (const auto &f : split) {
        const QString text = f[1] + QStringLiteral(" -> ") + f[0];
        if (!announce(QStringLiteral("CHAT ") + text, text))
            return;
    }
    const QString text = winner + QStringLiteral(" wins with ") + winnerScore;
    announce(QStringLiteral("CHAT ") + text, text);
}

// --- Window behaviour ------------------------------------------------------------------

void frmtrivia::lstcomp_KeyDown(int key)
{
    // The filter sees the key before the list does, so this is still the old row. The sound plays
    // only if the selection can move: with 3 rows, Down on row 2 is silent.
    const int row = lstcomp->currentRow();
    if ((key == Qt::Key_Up && row > 0) || (key == Qt::Key_Down && row >= 0 && row < lstcomp->count() - 1))
        PlaySoundEffect(sndScroll);
}

bool frmtrivia::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstcomp && event->type() == QEvent::KeyPress)
        lstcomp_KeyDown(static_cast<QKeyEvent *>(event)->key());
    // The key is only observed, not consumed, so the list still moves its selection.
    return QWidget::eventFilter(watched, event);
}

void frmtrivia::closeEvent(QCloseEvent *event)
{
    // A close from the window system is Exit, which gives the lobby actions
    // back.
    CloseByWayOut(event, this, cmdexit, [this] { cmdexit_Click(); });
}

void frmtrivia::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing the focus brings the window back in front.
    ReturnToFrontWhenDeactivated(this, event);
}
