#pragma once
// Answers the amount prompts of a test with the typed texts in order, then
// with "NA": a prompt that asks again where it should stop ends instead of
// asking for ever, and the boxes it showed are there to count.
#include "platform/dialogs.h"

#include <QStringList>
#include <vector>

namespace economytest {

class AmountAnswers {
public:
    explicit AmountAnswers(const QStringList &typed) : m_typed(typed)
    {
        m_previous = platform::setDialogResponder([this](const platform::DialogRecord &r) {
            m_records.push_back(r);
            platform::DialogAnswer a;
            a.text = m_typed.isEmpty() ? QStringLiteral("NA") : m_typed.takeFirst();
            return a;
        });
    }
    ~AmountAnswers() { platform::setDialogResponder(m_previous); }
    AmountAnswers(const AmountAnswers &) = delete;
    AmountAnswers &operator=(const AmountAnswers &) = delete;

    const std::vector<platform::DialogRecord> &records() const { return m_records; }

private:
    QStringList m_typed;
    std::vector<platform::DialogRecord> m_records;
    platform::DialogResponder m_previous;
};

}  // namespace economytest
