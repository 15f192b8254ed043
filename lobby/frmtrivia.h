#pragma once
// The trivia host window "Trivia Panel". A player with trivia rights loads a
// question file, chooses the kind of trivia and the number of questions and
// starts it; the window asks the questions one by one in the public chat,
// gives each one a time limit and pauses between them. Right answers are
// judged by the host's own chat handler (CheckTriviaAnswer, lobby/trivia.h),
// which closes the question, pays or scores, and starts the pause.
//
// Begin is only offered for a trivia that can ask something: a kind must be
// chosen, and for GP trivia a GP mode too. Otherwise the window would lock
// and wait for Stop without ever asking a question.
#include "core/lobbyhold.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
namespace platform {
class Timer;
}

class frmtrivia : public QWidget {
    Q_OBJECT
public:
    frmtrivia();
    ~frmtrivia() override;
    void Form_Load();

    // The kinds the kind list offers, in its order.
    static const QStringList &Kinds();

    ClickLabel *command1 = nullptr;     // loads a question file
    QLabel *lbllocation = nullptr;      // full path of the loaded file
    QLabel *lblquestion = nullptr;      // its number of questions
    QLabel *lbltopic = nullptr;         // its title
    QComboBox *cmbtype = nullptr;       // kind of trivia
    QComboBox *cmbgptype = nullptr;     // GP mode: "Fixed", "Variable"
    QLineEdit *txtfixed = nullptr;      // fixed GP per question
    QLineEdit *txtquestions = nullptr;  // number of questions to ask
    ClickLabel *imganswers = nullptr;   // toggles the reveal switch
    QLabel *decline_switch = nullptr;   // shows the reveal switch
    ClickLabel *cmdbegin = nullptr;
    ClickLabel *cmdstop = nullptr;
    ClickLabel *cmdexit = nullptr;
    QListWidget *lstcomp = nullptr;     // "<score> <nick>", sorted by text
    QListWidget *lstorder = nullptr;    // hidden: question numbers in asking order
    platform::Timer *timer_next = nullptr;  // pause before the next question
    platform::Timer *timer_left = nullptr;  // time limit of the open question

    QPixmap Picture;     // trivia-bot.jpg
    QPixmap switchOn;    // picture 1 of the switch pictures
    QPixmap switchOff;   // picture 2

    // Open question and trivia state, shared with the answer check.
    QString answer;      // "" when no question is open
    int intasked = 0;
    QString gpquestion;  // GP paid for the open question (decimal text)
    int qnum = 0;        // points of the open competition question
    int intrequested = 0;
    int intreveal = 0;   // 1: the answer is given when time runs out

    void command1_Click();
    void cmbgptype_Click();
    void cmbtype_Click();
    void cmdbegin_Click();
    void cmdstop_Click();
    void cmdexit_Click();
    void imganswers_Click();
    void timer_left_Timer();
    void lstcomp_KeyDown(int key);

    void nextquestion();
    void EndTrivia();
    void TallyCompetitionScores();
    bool IsQuestionQueued(int k) const;

    bool running() const { return m_running; }

    // What the lobby was when the window opened: closing gives that back.
    LobbyHold lobbyHold = LobbyHold::FoundFree();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lock();
    void unlock();
    // Begin is enabled only while idle with a kind that can ask questions.
    void updateBegin();
    // Sends a line, then writes the text under the own nickname. Returns
    // false when the window was unloaded while the line was being sent.
    bool announce(const QString &line, const QString &local);
    bool m_running = false;
};
