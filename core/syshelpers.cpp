#include "core/syshelpers.h"

#include "core/cardviewerhooks.h"
#include "core/forms.h"
#include "core/globals.h"
#include "core/frmmenu.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <iterator>

long ShellOpen(const QString &document)
{
    return platform::ShellOpenUrl(document);
}

bool FileExists(const QString &path)
{
    // The exact path only: a "*" or "?" in a built path is a character of a
    // name, never a pattern.
    return platform::PathExists(QString(path).replace(u'\\', u'/'));
}

void Pause(double seconds)
{
    platform::Pause(seconds);
}

void EnsureAppFolder(const QString &name)
{
    // The name is relative to the program folder and may hold a nickname:
    // every part must be a plain name, so nothing is made outside the folder.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;  // the program folder itself
    for (const QString &part : parts) {
        if (!platform::SafeComponent(part))
            throw platform::RuntimeError(platform::err::PathFileAccess, "Path/File access error");
    }
    const QString path = platform::AppPath(parts.join(u'/'));
    if (QFileInfo::exists(path))
        return;  // a folder or a file of that name: left as it is
    if (!QDir().mkpath(path))
        throw platform::RuntimeError(platform::err::PathFileAccess, "Path/File access error");
}

void SetLobbyControlsEnabled(bool on)
{
    // Only a loaded lobby: switching the actions never opens it.
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby)
        return;
    lobby->challenge->setEnabled(on);
    // A shop or a selling desk the server closed stays closed: only its own
    // line (CSHOPDEAD, SELLDEAD) opens it again.
    lobby->cmdsell->setEnabled(on && gintSellOpen == -1);
    lobby->buy->setEnabled(on && gintShopOpen == -1);
}

void SetMenuActionsEnabled(bool on)
{
    // Only a loaded menu window: switching must never create it.
    if (frmmenu *menu = Forms::loaded<frmmenu>()) {
        menu->mnunewdeckhotkey->setEnabled(on);
        menu->mnumaketrade->setEnabled(on);
        menu->mnufusecards->setEnabled(on);
    }
}

void UnloadCardInfo()
{
    if (const auto unload = InstalledCardViewerHooks().unloadCardInfo)
        unload();
}

void SetLobbyActionsEnabled(int flag)
{
    const bool on = flag != 0;
    SetMenuActionsEnabled(on);
    UnloadCardInfo();
    SetLobbyControlsEnabled(on);
    gintBusy = flag == 1 ? 0 : -1;
}

namespace {

struct FormSize {
    int width;   // twips; 0: no window has this index
    int height;
};

constexpr FormSize kFormSizes[] = {
    {6090, 3363},   // 0 frmadmin
    {6090, 3375},   // 1 frmbanlist
    {6075, 2265},   // 2 frmchallengewaiting
    {11685, 8730},  // 3 frmchildchat
    {7605, 7890},   // 4 frmdisplaybox
    {6090, 3360},   // 5 frmfavrules
    {0, 0},         // 6 none
    {2850, 3525},   // 7 frmgamble
    {6090, 3375},   // 8 frmipcheck
    {6090, 4890},   // 9 frmplayerstats
    {6075, 3345},   // 10 frmroomlist
    {6075, 3345},   // 11 frmrulesbox
    {7590, 6675},   // 12 frmth
    {6090, 4860},   // 13 frmtradebox
    {6075, 3375},   // 14 frmendmatch
    {3270, 3390},   // 15 frmcardinfo
};

}  // namespace

void ApplyFormSize(int index, QWidget *w)
{
    if (!w || index < 0 || index >= static_cast<int>(std::size(kFormSizes)))
        return;
    const FormSize &size = kFormSizes[index];
    if (size.width == 0)
        return;
    w->resize(platform::Twips(size.width), platform::Twips(size.height));
}
