#include "lobby/frmconfig.h"

#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "lobby/options.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

QCheckBox *makeBox(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    platform::PlacePixels(box, 40, top, 230, 22);
    // A box greyed from the file (value 2) leaves grey at the first click and
    // cannot be made grey again by hand.
    QObject::connect(box, &QCheckBox::stateChanged, box, [box](int state) {
        if (state != Qt::PartiallyChecked)
            box->setTristate(false);
    });
    return box;
}

ClickLabel *makeButton(QWidget *parent, const char *name, const QString &caption, int left)
{
    auto *b = new ClickLabel(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setAlignment(Qt::AlignCenter);
    b->setFrameShape(QFrame::Box);
    b->setFont(platform::MakeFont(QStringLiteral("Verdana"), 7, true));
    platform::PlacePixels(b, left, 212, 90, 24);
    return b;
}

// A key's value taken as a number (rounded as the old conversion did): 1
// ticks the box, 2 greys it, anything else leaves it clear (no reader takes
// such a value as on).
void setFromValue(QCheckBox *box, const QString &value)
{
    const int n = ValInt(value);
    if (n == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setTristate(false);
    box->setCheckState(n == 1 ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

frmconfig::frmconfig()
{
    setObjectName(QStringLiteral("frmconfig"));
    setWindowTitle(QStringLiteral("Configuration"));
    // A fixed single border with a title and no close, minimise or maximise box.
    StyleLobbyToolWindow(this, QStringLiteral("QCheckBox { color: white; background: transparent; }"));
    setFixedSize(300, 260);

    chklogchat = makeBox(this, "chklogchat", QStringLiteral("Log the lobby chat"), 50);
    chkadminlogin = makeBox(this, "chkadminlogin", QStringLiteral("Log the admin chat"), 80);
    showonoff = makeBox(this, "showonoff", QStringLiteral("Show players joining and leaving"), 110);
    enablesounds = makeBox(this, "enablesounds", QStringLiteral("Play sounds"), 140);
    decline = makeBox(this, "decline", QStringLiteral("Decline every challenge"), 170);

    cmdsave = makeButton(this, "cmdsave", QStringLiteral("Save"), 50);
    cmdcancel = makeButton(this, "cmdcancel", QStringLiteral("Cancel"), 160);
    // Queued: both buttons unload the window they belong to.
    connect(cmdsave, &ClickLabel::Click, this, [this] { cmdsave_Click(); }, Qt::QueuedConnection);
    connect(cmdcancel, &ClickLabel::Click, this, [this] { cmdcancel_Click(); }, Qt::QueuedConnection);
}

frmconfig::~frmconfig() = default;

void frmconfig::Form_Load()
{
    // Without its skin the window stays plain and usable: failing here would
    // leave the main window and the lobby actions off.
    LoadFormSkin(this, QStringLiteral("skins/configuration.jpg"), &Picture, {cmdsave, cmdcancel});
}

namespace {

// The switch bound to each check box, in the order the keys are filled in
// and saved.
QCheckBox *boxFor(const frmconfig &w, const options::Key &k)
{
    const std::pair<options::Key, QCheckBox *> bound[] = {
        {options::ShowJoinPart, w.showonoff}, {options::Sounds, w.enablesounds},
        {options::Chatlog, w.chklogchat},     {options::AdminChatlog, w.chkadminlogin},
        {options::Decline, w.decline},
    };
    for (const auto &[key, box] : bound)
        if (key.section == k.section && key.key == k.key)
            return box;
    return nullptr;
}

}  // namespace

void frmconfig::loadoptions()
{
    // Nothing but this window takes input while it is open.
    if (frmmain *main = Forms::loaded<frmmain>())
        main->setEnabled(false);

    // The options file is read here and now: another reader may have changed
    // it since the last time the window was open. A file that cannot be
    // reached leaves the boxes clear; Cancel still closes the window.
    IgnoreErrors([this] {
        const QString file = GetIniFile();
        for (const options::Default &d : options::kDefaults)
            if (ReadIni(d.key.section, d.key.key, file).isEmpty())
                WriteIni(d.key.section, d.key.key, d.value, file);
        for (const options::Default &d : options::kDefaults)
            if (QCheckBox *box = boxFor(*this, d.key))
                setFromValue(box, ReadIni(d.key.section, d.key.key, file));
    });
}

QString frmconfig::StateText(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return QStringLiteral("1");
    case Qt::PartiallyChecked: return QStringLiteral("2");
    default: return QStringLiteral("0");
    }
}

void frmconfig::cmdsave_Click()
{
    PlaySoundEffect(sndCommand);
    IgnoreErrors([this] {
        const QString file = GetIniFile();
        for (const options::Default &d : options::kDefaults)
            if (QCheckBox *box = boxFor(*this, d.key))
                WriteIni(d.key.section, d.key.key, StateText(box), file);
    });
    closeWindow();
}

void frmconfig::cmdcancel_Click()
{
    PlaySoundEffect(sndCommand);
    closeWindow();
}

void frmconfig::closeWindow()
{
    if (frmmain *main = Forms::loaded<frmmain>())
        main->setEnabled(true);
    lobbyHold.GiveBack();
    Forms::unload<frmconfig>();
}

void frmconfig::closeEvent(QCloseEvent *event)
{
    // A close from the window system is Cancel: nothing is written and the
    // lobby gets its actions back.
    CloseByWayOut(event, this, cmdcancel, [this] { cmdcancel_Click(); });
}

void frmconfig::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing the focus brings the window back in front.
    ReturnToFrontWhenDeactivated(this, event);
}

// --- The lobby's options button ---------------------------------------------------

void frmchildchat::wireOptions()
{
    connect(trigger_config, &ClickLabel::Click, this, [this] { trigger_config_Click(); });
}

void frmchildchat::trigger_config_Click()
{
    PlaySoundEffect(sndCommand);
    frmconfig &config = OpenHoldingLobby<frmconfig>();
    windowowner::BringToFront(&config);
    config.loadoptions();
}
