#pragma once
// The top-level windows a program made on Wayland, read from its protocol
// log (WAYLAND_DEBUG=client): what it told the compositor of each, and
// where in the log it did.
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace programtest {

struct Toplevel {
    QString title;
    int parent = -1;  // index of the parent's Toplevel (the last one set), -1 for none
    // Every parent it was given, with where in the log (-1: none).
    struct Parenting {
        int parent;
        qsizetype at;
    };
    std::vector<Parenting> parents;
    qsizetype madeAt = -1;
    bool destroyed = false;
    qsizetype destroyedAt = -1;
};

// The top-level windows the program made, in the order it made them. Object
// ids are used again once freed: each request is read against the window
// that holds the id at that moment.
inline std::vector<Toplevel> ToplevelsIn(const QString &log)
{
    static const QRegularExpression request(QStringLiteral(
        R"(-> (?:xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)|xdg_toplevel@(\d+)\.(set_parent|set_title|destroy)\(([^)]*)\)))"));
    std::vector<Toplevel> windows;
    QHash<QString, int> holding;  // id -> index in windows
    QRegularExpressionMatchIterator it = request.globalMatch(log);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            holding.insert(m.captured(1), int(windows.size()));
            windows.push_back({});
            windows.back().madeAt = m.capturedStart();
            continue;
        }
        const auto held = holding.constFind(m.captured(2));
        if (held == holding.constEnd())
            continue;
        Toplevel &w = windows[size_t(*held)];
        const QString what = m.captured(3);
        const QString argument = m.captured(4);
        if (what == QLatin1String("set_title")) {
            w.title = argument.mid(1, argument.size() - 2);  // without its quotes
        } else if (what == QLatin1String("set_parent")) {
            const QString parentId = argument.section(QLatin1Char('@'), 1);
            w.parent = parentId.isEmpty() ? -1 : holding.value(parentId, -1);
            w.parents.push_back({w.parent, m.capturedStart()});
        } else {
            w.destroyed = true;
            w.destroyedAt = m.capturedStart();
            holding.remove(m.captured(2));
        }
    }
    return windows;
}

inline std::string Describe(const std::vector<Toplevel> &windows)
{
    QStringList parts;
    for (const Toplevel &w : windows)
        parts << QStringLiteral("\"%1\" (parent %2%3)")
                     .arg(w.title,
                          w.parent < 0 ? QStringLiteral("none")
                                       : QLatin1Char('"') + windows[size_t(w.parent)].title + QLatin1Char('"'),
                          w.destroyed ? QStringLiteral(", destroyed") : QString());
    return parts.join(QLatin1String(", ")).toStdString();
}

}  // namespace programtest
