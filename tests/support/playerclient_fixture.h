#pragma once
// What the fixtures of the match, board and side-game tests share: alice's
// client over a scripted server, her options (sounds on), the language texts
// of the test and the sound files it plays.
#include "core/globals.h"
#include "core/sound.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"

#include <QListWidget>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>

namespace playerclienttest {

class PlayerClientTest : public frmcontest::FrmConTest {
protected:
    // The first step of a fixture's SetUp: the program folder as alice's,
    // with these texts and these sounds.
    void setUpPlayer(const char *language, std::initializer_list<int> soundIds)
    {
        FrmConTest::SetUp();
        gstrNick = QStringLiteral("alice");
        folder.write("data/english.clt", language);
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        for (int id : soundIds)
            folder.write("wavs/" + SoundFileName(id), "RIFF");
    }

    // The lines the client sent up to a PING answer: nothing else is waiting.
    QStringList linesUntilQuiet()
    {
        server.sendLine(QStringLiteral("PING"));
        QStringList lines;
        for (;;) {
            const QString line = server.nextLine();
            if (line.isNull() || line == QLatin1String("PING"))
                return lines;
            lines << line;
        }
    }

    static QStringList rows(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    testsupport::ScriptedServer server;
};

}  // namespace playerclienttest
