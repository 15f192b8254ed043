#pragma once
// The command words the client understands, each with the function that
// handles it. Each subsystem lists its own words in its words file
// (core/corewords.h, lobby/lobbywords.h, ...); start-up, which sits above every
// subsystem, hands their lists to JoinDispatchLists once. A word that is in no
// list is ignored like any unknown word.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <span>
#include <vector>

class frmCon;

// line: the unscrambled line being dispatched, whole (the word included).
using DispatchHandler = void (*)(frmCon &con, const QString &line);

struct DispatchEntry {
    const char *word;  // exact, case-sensitive, ASCII
    DispatchHandler handler;
};

// One subsystem's words.
using DispatchWordList = std::span<const DispatchEntry>;

// Several subsystems' words joined into one exact, case-sensitive lookup.
class DispatchTable {
public:
    // A word listed a second time (in the same list or another) is refused:
    // the first row keeps it, and the word is reported in duplicates().
    DispatchTable(std::initializer_list<DispatchWordList> lists);

    // The handler of word, or nullptr. Builds no string.
    DispatchHandler find(QStringView word) const;
    // Every word taken, in the order of the lists.
    const QStringList &words() const { return words_; }
    // Every word refused for being listed before.
    const QStringList &duplicates() const { return duplicates_; }

private:
    struct Slot {
        QString word;  // empty: a free slot
        DispatchHandler handler = nullptr;
    };
    static size_t hash(QStringView word);
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    QStringList words_;
    QStringList duplicates_;
};

// Makes the program's table from every subsystem's list, in that order. Called
// once at start, before the first line is dispatched; a later call is ignored,
// so the table never changes under a running receive loop.
void JoinDispatchLists(std::initializer_list<DispatchWordList> lists);
// The program's table: every subsystem's words. Ends the program with a
// message when start-up has not joined the lists yet: a client without its
// words would silently ignore the whole server.
const DispatchTable &Dispatch();
// The handler of a command word (exact, case-sensitive), or nullptr.
DispatchHandler FindHandler(QStringView word);
// Every word the program handles, each once.
QStringList DispatchWords();
