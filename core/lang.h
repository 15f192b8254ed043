#pragma once
// Language texts and the small text helpers many windows share.
#include <QString>
#include <QStringList>

// The text of a key in [Main] / [Blocks] of data\<gstrLanguage>.clt; empty
// when the file, section or key is missing. No cache: read on every call.
QString GetLangText(const QString &key);
QString GetLangBlock(const QString &key);
bool LanguageFileExists();

// Replaces, pair by pair ({find1, repl1, find2, repl2, ...}), every match of
// the find text without regard to case, giving the replacement the case of
// the matched part. Changes text in place and returns it.
QString ReplaceKeepCase(QString &text, const QStringList &pairs);
// Splits at the first separator (exact): head before, rest after; no
// separator: head is the whole text, rest empty.
void SplitFirst(const QString &text, const QString &separator, QString &head, QString &rest);
bool IsUpperCase(const QString &text);
bool IsLowerCase(const QString &text);
bool IsProperCase(const QString &text);
QString ProperCase(const QString &text);
// Without leading and trailing blanks (the blank character only, as the old
// Trim took them; line breaks and tabs stay).
QString TrimBlanks(const QString &text);
// Tidies the blanks of a typed chat line.
QString TidySpaces(const QString &text);
// Blanks inside a field of a line travel as "%20".
QString DecodeBlanks(QString text);
QString EncodeBlanks(QString text);
