#pragma once
// The CHALLENGE line as the server relays it, for the tests of the receiving
// side and of the rule wordings.
#include <QMap>
#include <QString>
#include <QStringList>

namespace challengelines {

// A relayed CHALLENGE line from "Zed" with no rule on: the server's player
// information at 5 to 9 and 21, every flag "0", the five values empty and a
// normal board kind. Cases change single fields by number; fieldCount cuts
// the line short.
inline QString relayed(const QMap<int, QString> &changes = {}, int fieldCount = 49)
{
    QStringList f(49, QStringLiteral("0"));
    f[0] = QStringLiteral("CHALLENGE");
    f[1] = QStringLiteral("Zed");
    f[2] = QStringLiteral("Basic");
    f[3] = QStringLiteral("Normal");
    const QStringList info{"12", "3", "4", "1", "Gold"};
    for (int i = 0; i < 5; ++i)
        f[5 + i] = info[i];
    f[21] = QStringLiteral("77");
    for (int value : {14, 20, 23, 36, 43})
        f[value].clear();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        f[it.key()] = it.value();
    return f.mid(0, fieldCount).join(' ');
}

}  // namespace challengelines
