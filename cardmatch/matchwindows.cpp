/*
 * Resolves a window name through two tables, the match kinds first and then the three boxes below,
 * and acts on the window through the function pointers of the matching row. A name found in
 * neither table yields nullptr or is passed over without an error.
 */
#include "cardmatch/matchwindows.h"

#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmselectcards.h"
#include "cardmatch/matchkinds.h"
#include "core/forms.h"

namespace {

// The match's boxes; the game boards come from the kinds of match.
struct MatchBox {
    const char *name;
    QWidget *(*loaded)();
    void (*unload)();
};

template <class T>
QWidget *loadedAsWidget()
{
    // The implicit conversion from T* to QWidget* gives every instance the same signature, which
    // lets windows of different classes share one table.
    return Forms::loaded<T>();
}

template <class T>
constexpr MatchBox Entry(const char *name)
{
    return {name, &loadedAsWidget<T>, &Forms::unload<T>};
}

const MatchBox kMatchBoxes[] = {
    Entry<frmselectcards>("frmselectcards"),
    Entry<frmendmatch>("frmendmatch"),
    Entry<frmdisplaybox>("frmdisplaybox"),
};

const MatchBox *FindBox(const QString &name)
{
    for (const MatchBox &w : kMatchBoxes)
        if (name == QLatin1String(w.name))
            return &w;
    return nullptr;
}

}  // namespace

QWidget *LoadedMatchWindow(const QString &name)
{
    if (const MatchKind *kind = MatchKindOfBoard(name))
        return kind->board.loaded();
    const MatchBox *w = FindBox(name);
    return w ? w->loaded() : nullptr;
}

void SetGameBoardEnabled(const QString &name, bool enabled)
{
    if (QWidget *board = LoadedMatchWindow(name))
        board->setEnabled(enabled);
}

// Running is read from each kind's match flag at the moment of the call, so call this before the
// flags are cleared; afterwards a disabled board would stay disabled.
void EnableRunningBoards()
{
    // Only the kinds the end-match box answers for: no other board is ever
    // frozen by it.
    for (const MatchKind &kind : MatchKinds())
        if (kind.endMatchId && kind.isRunning())
            kind.board.setEnabled(true);
}

void UnloadMatchWindows(const QStringList &names)
{
    for (const QString &name : names) {
        if (const MatchKind *kind = MatchKindOfBoard(name))
            kind->board.unload();
        else if (const MatchBox *w = FindBox(name))
            w->unload();
    }
}
