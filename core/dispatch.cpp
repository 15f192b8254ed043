/*
 * Joins the word lists handed in at start-up into one open-addressing hash table and answers
 * lookups from it. The constructor and find() walk the same probe path, so a word is found where
 * it was placed. The table is built once and only read afterwards, and every lookup through the
 * free functions needs that join to have happened first.
 */
#include "core/dispatch.h"

#include <QtGlobal>

#include <bit>
#include <memory>

DispatchTable::DispatchTable(std::initializer_list<DispatchWordList> lists)
{
    size_t count = 0;
    for (const DispatchWordList &list : lists)
        count += list.size();
    // At most half full, so a miss ends at a free slot after a short probe.
    slots_.resize(std::bit_ceil(std::max<size_t>(count * 2, 16)));
    // The slot count is a power of two, so the mask does the work of a modulo: 20 words ask for 40
    // slots, get 64, and the mask is 63. A probe at slot 63 goes on at (63 + 1) & 63 = 0.
    mask_ = slots_.size() - 1;
    for (const DispatchWordList &list : lists) {
        for (const DispatchEntry &entry : list) {
            const QString word = QString::fromLatin1(entry.word);
            size_t at = hash(word) & mask_;
            // Stops at a free slot or at the word itself, so a repeated word meets its first row.
            while (!slots_[at].word.isEmpty() && slots_[at].word != word)
                at = (at + 1) & mask_;
            if (!slots_[at].word.isEmpty()) {
                duplicates_ << word;
                continue;
            }
            slots_[at] = Slot{word, entry.handler};
            words_ << word;
        }
    }
}

size_t DispatchTable::hash(QStringView word)
{
    // Command words are short: a plain multiplicative hash over every unit is
    // cheaper than the general string hash and spreads them well enough.
    size_t h = size_t(word.size());
    for (QChar c : word)
        h = h * 31 + c.unicode();
    // The mask keeps only the low bits, so higher ones are folded into them.
    return h ^ (h >> 7);
}

DispatchHandler DispatchTable::find(QStringView word) const
{
    if (word.isEmpty())
        return nullptr;
    size_t at = hash(word) & mask_;
    // Ends without a counter, because at least half the slots are free.
    for (;;) {
        const Slot &slot = slots_[at];
        if (slot.word.isEmpty())
            return nullptr;
        if (slot.word == word)
            return slot.handler;
        at = (at + 1) & mask_;
    }
}

namespace {

std::unique_ptr<const DispatchTable> &joinedTable()
{
    static std::unique_ptr<const DispatchTable> table;
    return table;
}

}  // namespace

void JoinDispatchLists(std::initializer_list<DispatchWordList> lists)
{
    if (joinedTable())
        return;
    auto table = std::make_unique<const DispatchTable>(lists);
    if (!table->duplicates().isEmpty()) {
        qCritical("Command words listed twice (the later rows are ignored): %s",
                  qPrintable(table->duplicates().join(QLatin1Char(' '))));
        // Stops debug builds only; a release build goes on with the first rows.
        Q_ASSERT_X(false, "Dispatch", "a command word is listed twice");
    }
    joinedTable() = std::move(table);
}

const DispatchTable &Dispatch()
{
    if (!joinedTable())
        qFatal("No command words: start-up must join the subsystems' lists before the first line");
    return *joinedTable();
}

DispatchHandler FindHandler(QStringView word)
{
    return Dispatch().find(word);
}

QStringList DispatchWords()
{
    return Dispatch().words();
}
