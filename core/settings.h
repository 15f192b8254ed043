#pragma once
// What is left to settings (settings.ini in the program folder, [Settings]):
// the service's web server, the two scramble shifts, the partner, home and deck
// web sites, the support address and the special card; and the program's
// version, which is built in.
#include <QString>

QString Setting(const QString &key, const QString &fallback = QString());
int SettingInt(const QString &key, int fallback = 0);
// For this run only, key reads as value whatever settings.ini holds; the file
// is left as it is (the practice server's address for one run). A null value
// takes the override away.
void SetSettingOverride(const QString &key, const QString &value);

// What ServiceWebServer() reads when settings.ini names none.
inline const QString kDefaultServiceWebServer = QStringLiteral("http://127.0.0.1:6061");
QString ServiceWebServer();    // "http://host:port", no trailing slash
int SendShift();
int ReceiveShift();
QString ProgramVersion();      // "major.minor.revision", the built-in version
QString PartnerSite();
QString HomePage();
QString DeckSite();
QString SupportEmail();
QString SpecialCard();
