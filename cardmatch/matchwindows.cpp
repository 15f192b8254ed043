#include "cardmatch/matchwindows.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "core/forms.h"
#include "core/globals.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"

namespace {

struct MatchWindow {
    const char *name;
    QWidget *(*loaded)();
    void (*unload)();
};

template <class T>
QWidget *loadedAsWidget()
{
    return Forms::loaded<T>();
}

template <class T>
constexpr MatchWindow Entry(const char *name)
{
    return {name, &loadedAsWidget<T>, &Forms::unload<T>};
}

const MatchWindow kMatchWindows[] = {
    Entry<frmplaying>("frmplaying"),
    Entry<frmorrowind>("frmorrowind"),
    Entry<frmcardwars>("frmcardwars"),
    Entry<frmtictactoe>("frmtictactoe"),
    Entry<frmmemory>("frmmemory"),
    Entry<frmprs>("frmprs"),
    Entry<frmconnect4>("frmconnect4"),
    Entry<frmselectcards>("frmselectcards"),
    Entry<frmendmatch>("frmendmatch"),
    Entry<frmdisplaybox>("frmdisplaybox"),
};

const MatchWindow *Find(const QString &name)
{
    for (const MatchWindow &w : kMatchWindows)
        if (name == QLatin1String(w.name))
            return &w;
    return nullptr;
}

}  // namespace

QWidget *LoadedMatchWindow(const QString &name)
{
    const MatchWindow *w = Find(name);
    return w ? w->loaded() : nullptr;
}

void SetGameBoardEnabled(const QString &name, bool enabled)
{
    if (QWidget *board = LoadedMatchWindow(name))
        board->setEnabled(enabled);
}

void EnableRunningBoards()
{
    if (gintKvMatch == -1)
        SetGameBoardEnabled(QStringLiteral("frmplaying"), true);
    if (gintZdMatch == 1)
        SetGameBoardEnabled(QStringLiteral("frmorrowind"), true);
    if (gintCwMatch == -1)
        SetGameBoardEnabled(QStringLiteral("frmcardwars"), true);
    if (gintTttMatch == -1)
        SetGameBoardEnabled(QStringLiteral("frmtictactoe"), true);
    if (gintMemoryMatch == -1)
        SetGameBoardEnabled(QStringLiteral("frmmemory"), true);
    if (gintPrsMatch == -1)
        SetGameBoardEnabled(QStringLiteral("frmprs"), true);
}

void UnloadMatchWindows(const QStringList &names)
{
    for (const QString &name : names)
        if (const MatchWindow *w = Find(name))
            w->unload();
}
