// STAND-IN for the level-up window; see the header.
#include "economy/frmlevelup.h"

#include "core/mdichild.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QLabel>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, int top, int height)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The figures come from the server: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7));
    platform::PlacePixels(l, 10, top, 280, height);
    return l;
}

}  // namespace

frmlevelup::frmlevelup()
{
    setObjectName(QStringLiteral("frmlevelup"));
    setWindowTitle(QStringLiteral("Level Up"));
    resize(300, 190);
    lbllevel = makeLabel(this, "lbllevel", 10, 16);
    lblexp = makeLabel(this, "lblexp", 30, 16);
    lbllevelup = makeLabel(this, "lbllevelup", 50, 16);
    lbldetails = makeLabel(this, "lbldetails", 75, 105);
    lbldetails->setWordWrap(true);
    lbldetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmlevelup::Form_Load()
{
    embed(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}
