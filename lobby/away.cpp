// Away mode: the "Away Mode" items of the Game menu. Away mode lasts across
// program runs: it is kept in the user's options file, and the login ticks the
// items from there.
#include "lobby/away.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "platform/colors.h"
#include "platform/dialogs.h"

namespace {

constexpr int kStoredMax = 254;  // what a read of the options file returns

const QString kEscapedBlank = QStringLiteral("%20");

}  // namespace

// A blank takes three places and any other character one, so 150 characters with 52 blanks among
// them just fit (254), while a reason of blanks alone stops after 84 of them (252), since the next
// would make 255.
QString AwayReasonForStorage(const QString &reason)
{
    QString stored;
    stored.reserve(kStoredMax);
    for (const QChar c : reason) {
        const int width = c == u' ' ? kEscapedBlank.size() : 1;
        if (stored.size() + width > kStoredMax)
            break;
        if (c == u' ')
            stored += kEscapedBlank;
        else
            stored += c;
    }
    return stored;
}

// A "%20" the user typed is stored as it stands, so it too comes back as a blank.
QString AwayReasonFromStorage(const QString &stored)
{
    return QString(stored).replace(kEscapedBlank, QStringLiteral(" "));
}

void frmmenu::mnuawayon_Click()
{
    if (mnuawayon->isChecked())
        return;
    const QString answer = platform::InputBox(
        GetLangText(QStringLiteral("awayreason")), QStringLiteral("Away"),
        QStringLiteral("I am away from my computer, please try to reach me later or leave a message"));
    // A reason of exactly "2" is dropped without a message, like an empty one.
    if (answer.isEmpty() || answer == QLatin1String("2"))
        return;
    // Counted before blanks are widened; a longer reason is refused whole, with nothing stored,
    // sent or ticked.
    if (answer.size() > kAwayReasonMaxLength) {
        platform::MsgBox(GetLangText(QStringLiteral("toomanychars")), platform::vbInformation,
                         GetLangBlock(QStringLiteral("error")));
        return;
    }

    const QString options = GetIniFile();
    WriteIni(QStringLiteral("Away"), QStringLiteral("Status"), QStringLiteral("1"), options);
    WriteIni(QStringLiteral("Away"), QStringLiteral("Reason"), AwayReasonForStorage(answer), options);
    ChatNotice(GetLangBlock(QStringLiteral("away")), QString(),
               QStringLiteral("You are now on away. Reason: ") + answer, platform::vbRed);
    // The notice and this line carry the full answer, even where the stored copy was cut.
    SendLine(QStringLiteral("CHAT /me is away.  Reason: ") + answer);
    mnuawayoff->setChecked(false);
    // Both handlers test this tick to tell whether the player is away, so it changes together with
    // its counterpart.
    mnuawayon->setChecked(true);
    PlaySoundEffect(sndSwitchOn);
}

void frmmenu::mnuawayoff_Click()
{
    // chatout_KeyPress calls this after a line typed in the lobby; without the test each such line
    // would announce a return and rewrite the options.
    if (!mnuawayon->isChecked())
        return;
    const QString options = GetIniFile();
    WriteIni(QStringLiteral("Away"), QStringLiteral("Status"), QStringLiteral("0"), options);
    WriteIni(QStringLiteral("Away"), QStringLiteral("Reason"), QString(), options);
    ChatNotice(GetLangBlock(QStringLiteral("back")), QString(), GetLangText(QStringLiteral("backmode")),
               platform::vbRed);
    SendLine(QStringLiteral("CHAT /me is back."));
    mnuawayoff->setChecked(true);
    mnuawayon->setChecked(false);
    PlaySoundEffect(sndSwitchOff);
}
