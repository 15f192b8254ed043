#include "core/lang.h"

#include "core/globals.h"
#include "core/ini.h"
#include "core/syshelpers.h"
#include "platform/paths.h"

namespace {

// Read for many lines the server sends: the name is made again only when the
// program folder or the language changed.
QString LanguageFile()
{
    struct Name {
        QString folder;
        QString language;
        QString file;
    };
    static Name name;
    const QString folder = platform::ProgramFolder();
    if (name.file.isEmpty() || folder != name.folder || gstrLanguage != name.language) {
        name.folder = folder;
        name.language = gstrLanguage;
        name.file = platform::AppPath("data/" + gstrLanguage + ".clt");
    }
    return name.file;
}

}  // namespace

QString GetLangText(const QString &key)
{
    return ReadIni("Main", key, LanguageFile());
}

QString GetLangBlock(const QString &key)
{
    return ReadIni("Blocks", key, LanguageFile());
}

bool LanguageFileExists()
{
    return FileExists(LanguageFile());
}

QString ReplaceKeepCase(QString &text, const QStringList &pairs)
{
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QString &find = pairs[i];
        const QString &replacement = pairs[i + 1];
        // An empty find text matches everywhere and would never let the
        // search move past it.
        if (find.isEmpty())
            continue;
        qsizetype p = text.indexOf(find, 0, Qt::CaseInsensitive);
        while (p >= 0) {
            const QString matched = text.mid(p, find.size());
            QString chosen;
            if (IsUpperCase(matched))
                chosen = replacement.toUpper();
            else if (IsLowerCase(matched))
                chosen = replacement.toLower();
            else if (IsProperCase(matched))
                chosen = ProperCase(replacement);
            else
                chosen = replacement;
            text.replace(p, matched.size(), chosen);
            // Never search the text just put in.
            p = text.indexOf(find, p + chosen.size(), Qt::CaseInsensitive);
        }
    }
    return text;
}

void SplitFirst(const QString &text, const QString &separator, QString &head, QString &rest)
{
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p < 0) {
        head = text;
        rest.clear();
        return;
    }
    // Copy first: text may be the same string as head or rest.
    const QString whole = text;
    head = whole.left(p);
    rest = whole.mid(p + separator.size());
}

bool IsUpperCase(const QString &text)
{
    return text.toUpper() == text;
}

bool IsLowerCase(const QString &text)
{
    return text.toLower() == text;
}

bool IsProperCase(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QString first = text.left(1);
    const QString rest = text.mid(1);
    return first.toUpper() == first && rest.toLower() == rest;
}

QString ProperCase(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString TrimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

QString TidySpaces(const QString &text)
{
    const QString trimmed = TrimBlanks(text);

    // Every run of blanks becomes one blank.
    QString collapsed;
    collapsed.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (c == u' ' && !collapsed.isEmpty() && collapsed.back() == u' ')
            continue;
        collapsed.append(c);
    }

    // No blank directly after or before a line break (CR LF). After the
    // collapse a blank never follows a blank, so one pass each is enough.
    QString afterBreaks;
    afterBreaks.reserve(collapsed.size());
    for (qsizetype i = 0; i < collapsed.size(); ++i) {
        if (collapsed[i] == u' ' && afterBreaks.endsWith(QStringLiteral("\r\n")))
            continue;
        afterBreaks.append(collapsed[i]);
    }
    QString result;
    result.reserve(afterBreaks.size());
    for (qsizetype i = 0; i < afterBreaks.size(); ++i) {
        if (afterBreaks[i] == u' ' && afterBreaks.mid(i + 1, 2) == QStringLiteral("\r\n"))
            continue;
        result.append(afterBreaks[i]);
    }
    return result;
}

QString DecodeBlanks(QString text)
{
    return text.replace(QStringLiteral("%20"), QStringLiteral(" "));
}

QString EncodeBlanks(QString text)
{
    return text.replace(QLatin1Char(' '), QStringLiteral("%20"));
}
