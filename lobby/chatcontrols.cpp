/*
 * Builds a conversation's display and its input line, both coloured by one palette helper. Each is
 * created as a child of the given parent, which then deletes it.
 */
#include "lobby/chatcontrols.h"

#include "lobby/chatwriters.h"
#include "platform/fonts.h"
#include "platform/richtextbox.h"

#include <QLineEdit>
#include <QPalette>

namespace {

void LightOnBlack(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    control->setPalette(palette);
}

}  // namespace

platform::RichTextBox *MakeChatDisplay(QWidget *parent)
{
    auto *display = new platform::RichTextBox(parent);
    display->setObjectName(QStringLiteral("chatin"));
    display->setReadOnly(true);
    // The same figure is the length above which the lobby's display is trimmed before a new line.
    display->setInsertLimit(kChatTrimAbove);
    LightOnBlack(display);
    return display;
}

QLineEdit *MakeChatInput(QWidget *parent)
{
    auto *input = new QLineEdit(parent);
    input->setObjectName(QStringLiteral("chatout"));
    input->setFont(platform::MakeFont(QStringLiteral("Verdana"), 6.75));
    LightOnBlack(input);
    return input;
}
