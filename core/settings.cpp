#include "core/settings.h"

#include "core/ini.h"
#include "platform/paths.h"
#include "platform/version.h"

#include <QHash>

namespace {

// Keys folded to lower case, as settings.ini's keys match.
QHash<QString, QString> &Overrides()
{
    static QHash<QString, QString> overrides;
    return overrides;
}

QString SettingsFile()
{
    return platform::AppPath("settings.ini");
}

// The leading whole number of a text (blanks before it skipped); false when
// the text does not start with one.
bool LeadingInt(const QString &text, int &out)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        any = true;
        if (value < 1000000000)
            value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (!any)
        return false;
    out = static_cast<int>(negative ? -value : value);
    return true;
}

QString WithoutTrailingSlash(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

}  // namespace

void SetSettingOverride(const QString &key, const QString &value)
{
    if (value.isNull())
        Overrides().remove(key.toLower());
    else
        Overrides().insert(key.toLower(), value);
}

QString Setting(const QString &key, const QString &fallback)
{
    // Overrides exist only in a practice run: other runs fold no key.
    if (!Overrides().isEmpty()) {
        const auto overridden = Overrides().constFind(key.toLower());
        if (overridden != Overrides().constEnd())
            return overridden->isEmpty() ? fallback : *overridden;
    }
    const QString value = ReadIni("Settings", key, SettingsFile());
    return value.isEmpty() ? fallback : value;
}

int SettingInt(const QString &key, int fallback)
{
    int value = 0;
    return LeadingInt(Setting(key), value) ? value : fallback;
}

QString ServiceWebServer()
{
    return WithoutTrailingSlash(Setting("ServiceWebServer", kDefaultServiceWebServer));
}

int SendShift()
{
    return SettingInt("SendShift", 5);
}

int ReceiveShift()
{
    return SettingInt("ReceiveShift", 7);
}

// The program's own, built in: settings.ini's Version key names it for the
// reader of the file and never holds the program at another version.
QString ProgramVersion()
{
    return platform::BuiltVersion();
}

QString PartnerSite()
{
    return Setting("PartnerSite", "http://127.0.0.1:6061/partner.html");
}

QString HomePage()
{
    return Setting("HomePage", "http://127.0.0.1:6061/");
}

QString DeckSite()
{
    return Setting("DeckSite", "127.0.0.1");
}

QString SupportEmail()
{
    return Setting("SupportEmail", "support@corvanth.invalid");
}

QString SpecialCard()
{
    return Setting("SpecialCard", QStringLiteral("Lorrel"));
}
