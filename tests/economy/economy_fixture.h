/*
 * Supplies the base class and helpers for tests of the economy windows. Set-up builds on the
 * connection fixture, writes the pictures and texts into its temporary folder, then sets the
 * globals that mark a player in the lobby. Tests drive the lobby through the accessors, and
 * tear-down unloads the forms and clears the card collection so that nothing carries over to the
 * next test.
 */
#pragma once
// The statistics, ladder and trade windows over a scripted server: the
// pictures they load, a connected frmCon with the lobby loaded, and the
// windows unloaded after each test.
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmtradebox.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "economy/frmladder.h"
#include "economy/frmplayerstats.h"
#include "economy/frmtrading.h"
#include "tests/core/frmcon_fixture.h"

#include <QCoreApplication>

namespace economytest {

inline void WriteEconomyPictures(const testutil::TempProgramFolder &folder)
{
    for (const char *skin : {"statistics.jpg", "ladder.jpg", "blankbox.jpg"})
        folder.write(QStringLiteral("skins/") + skin, frmcontest::TinyJpeg());
    // The data is requested as PNG although the names end in .gif, so loading depends on the
    // content being recognised, not the extension.
    for (const char *colour : {"black", "blue", "green", "purple", "red", "yellow"})
        folder.write(QStringLiteral("skins/gems/%1-gem.gif").arg(QLatin1String(colour)),
                     frmcontest::SolidPicture("PNG", QSize(30, 30), Qt::red));
    // Ready and not ready share a size and differ in colour alone, which lets a test tell them
    // apart by a pixel.
    folder.write("skins/trade-ready.gif", frmcontest::SolidPicture("PNG", QSize(22, 22), Qt::green));
    folder.write("skins/trade-notready.gif", frmcontest::SolidPicture("PNG", QSize(22, 22), Qt::red));
    for (const char *arrow : {"right.gif", "left.gif"})
        folder.write(QStringLiteral("skins/") + arrow, frmcontest::SolidPicture("PNG", QSize(26, 20), Qt::gray));
}

class EconomyTest : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        // Has to run first: the steps below write into the folder and replace settings the base
        // fixture prepares.
        FrmConTest::SetUp();
        WriteEconomyPictures(folder);
        folder.write("data/english.clt",
                     frmcontest::LanguageWith("statcard=Your card statistics have been stored in\r\n",
                                              "ustored=Stored\r\n"));
        gstrNick = QStringLiteral("me");
        gintSessionState = 1;
        CardCollection.reset();
    }
    void TearDown() override
    {
        // These windows go before the base tear-down, and frmmain only after it.
        for (auto unload : {Forms::unload<frmtrading>, Forms::unload<frmplayerstats>, Forms::unload<frmladder>,
                            Forms::unload<frmchallenge>, Forms::unload<frmchallengewaiting>,
                            Forms::unload<frmtradebox>, Forms::unload<frmmenu>})
            unload();
        FrmConTest::TearDown();
        Forms::unload<frmmain>();
        // Deferred deletions normally wait for an event loop; sending them here destroys the
        // unloaded windows before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CardCollection.reset();
    }

    frmchildchat &lobby() { return Forms::get<frmchildchat>(); }
    QString chat() { return lobby().chatin->Text(); }

    // The lobby's player list with these entries, one of them selected.
    void players(const QStringList &entries, const QString &selected)
    {
        frmcontest::ShowPlayers(*lobby().playerlist, entries, selected);
    }
};

inline QStringList Entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace economytest
