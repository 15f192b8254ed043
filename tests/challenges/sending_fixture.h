#pragma once
// A logged-in client with a lobby, a player list and a scripted server, for
// the tests of the challenge senders: the Games menu, the composer, the rule
// draws and the favourite rules.
#include "cardmatch/frmselectcards.h"
#include "challenges/challengemenu.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmfavrules.h"
#include "challenges/frmtradebox.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/frmmenu.h"
#include "core/syshelpers.h"
#include "platform/dialogs.h"
#include "tests/core/frmcon_fixture.h"

#include <QLabel>
#include <QPoint>
#include <map>

namespace sendingtest {

inline const char *kLanguage =
    "[Main]\r\n"
    "nokvgames=Only Orrowind games.\r\n"
    "nozdgames=Only Cairnfold games.\r\n"
    "nocwcards=Too few cards for a card war.\r\n"
    "invalidnumber=Not accepted.\r\n"
    "gpwager=How much?\r\n"
    "kvstartee=Who starts?\r\n"
    "kvminimum=Lowest level?\r\n"
    "kvmaximum=Highest level?\r\n"
    "wallvalue=Wall value?\r\n"
    "assaultcards=Assault needs trade rule none.\r\n"
    "nofavrules=No favourites yet.\r\n"
    "rulessaved=Saved them.\r\n"
    "rulesnotsaved=Could not save them.\r\n"
    "closewinsock=The server closed the connection.\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "wager=Wager\r\n"
    "startingplayer=Starting Player\r\n"
    "choosemin=Minimum Level\r\n"
    "choosemax=Maximum Level\r\n"
    "choosewall=Set Wall\r\n"
    "usaved=Saved\r\n";

// The CHALLENGE line as the server must see it, written out field by field:
// fields 2 and 3 are the open and random words, 9, 15, 17, 30 and 37 the
// values (empty unless given), every other field a flag "0" unless given.
inline QString ExpectedChallenge(const QString &opponent, const std::map<int, QString> &fields,
                                 const QString &kind = QString())
{
    QStringList out{QStringLiteral("CHALLENGE"), opponent};
    for (int f = 2; f <= 41; ++f) {
        QString v = QStringLiteral("0");
        if (f == 2)
            v = QStringLiteral("Basic");
        else if (f == 3)
            v = QStringLiteral("Normal");
        else if (f == 9 || f == 15 || f == 17 || f == 30 || f == 37)
            v = QString();
        if (auto it = fields.find(f); it != fields.end())
            v = it->second;
        out << v;
    }
    if (!kind.isEmpty())
        out << kind;
    return out.join(u' ');
}

using frmcontest::Typed;

class SendingTest : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kLanguage);
        gstrNick = QStringLiteral("alice");
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        for (int id : {sndCommand, sndBeep})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        CardCollection.reset();
        previousPopper = setMenuPopper([this](QMenu *m, const QPoint &at) {
            popups.push_back(m);
            popupsAt.push_back(at);
        });
    }
    void TearDown() override
    {
        setMenuPopper(previousPopper);
        Forms::unload<frmtradebox>();
        Forms::unload<frmselectcards>();
        frmselectcards::Tag.clear();
        Forms::unload<frmfavrules>();
        Forms::unload<frmchallengewaiting>();
        Forms::unload<frmmenu>();
        CardCollection.reset();
        gChallengeRuleSet = ChallengeRuleSet();
        FrmConTest::TearDown();
    }

    frmmenu &menu() { return Forms::get<frmmenu>(); }
    challenges::GamesMenu &games() { return MenuItems<challenges::GamesMenu>(); }
    frmchildchat &lobby() { return Forms::get<frmchildchat>(); }

    // The lobby with these players, the given one selected ("" none).
    void players(const QStringList &entries, const QString &selected)
    {
        frmcontest::ShowPlayers(*lobby().playerlist, entries, selected);
    }

    // Nothing went out before this: the next line the server sees is a marker.
    void expectNothingSent(frmCon &con) { EXPECT_TRUE(frmcontest::NothingSent(server, con)); }

    // The state of an outgoing challenge to opponent.
    void expectOutgoing(const QString &opponent)
    {
        EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>() && Forms::loaded<frmchallengewaiting>()->isVisible());
        EXPECT_EQ(gintBusy, -1);
        EXPECT_FALSE(lobby().challenge->isEnabled());
        EXPECT_EQ(Forms::get<frmCon>().versus, opponent);
        EXPECT_EQ(gstrChallengeTarget, opponent);
    }

    void expectIdle()
    {
        EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
        EXPECT_EQ(gintBusy, 0);
        EXPECT_TRUE(lobby().challenge->isEnabled());
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const platform::DialogRecord &r : boxes.records())
            texts << r.text;
        return texts;
    }

    testsupport::ScriptedServer server;
    std::vector<QMenu *> popups;
    std::vector<QPoint> popupsAt;  // where on the desktop each was to open
    MenuPopper previousPopper;
};

}  // namespace sendingtest
