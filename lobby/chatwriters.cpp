#include "lobby/chatwriters.h"

#include "core/forms.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"

namespace {

constexpr long kWhite = 0xFFFFFF;

void append(platform::RichTextBox &d, const QString &text, long colour, bool bold)
{
    d.setSelStart(d.Length());
    d.setSelColor(colour);
    d.setSelBold(bold);
    d.setSelText(text);
}

QString timeStamp()
{
    return platform::Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

// The display's trimming near 15000 characters and the user's chat font come
// with the lobby window; the pieces and their colours are written here.
void ChatNotice(const QString &tag, const QString &boldText, const QString &text, long colour)
{
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby || !lobby->chatin)
        return;
    platform::RichTextBox &d = *lobby->chatin;
    if (lobby->chatout)
        lobby->chatout->setCursorPosition(static_cast<int>(lobby->chatout->text().size()));
    append(d, QStringLiteral("<"), colour, false);
    append(d, tag, kWhite, true);
    append(d, QStringLiteral("> "), colour, false);
    append(d, boldText + QLatin1Char(' '), colour, true);
    append(d, text + QLatin1Char(' ') + timeStamp() + QStringLiteral("\r\n"), colour, false);
}
