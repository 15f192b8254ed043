/*
 * Turns a card name and colour into a path, then a pixmap. LoadCardPicture gets the path from
 * CardPicturePath and treats an empty path and a failed load alike: both go to
 * ReportMissingPicture and yield a null pixmap. One flag shared by the whole file chooses between
 * box and log until ResetMissingCardPictureReport clears it.
 */
#include "core/cardpicture.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/syshelpers.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDebug>

#include <optional>
#include <utility>

namespace {

bool missingPictureReported = false;

// The ending is matched with its letter case: "Rook" gives "Rook.jpg", but "Rook.JPG" gives
// "Rook.JPG.jpg".
QString CardFileName(const QString &card)
{
    return card.endsWith(QLatin1String(".jpg")) ? card : card + QLatin1String(".jpg");
}

void ReportMissingPicture(const QString &file, const QString &colour)
{
    // The flag is set before the box opens, so another missing picture met while the box lets
    // events run goes to the log.
    if (std::exchange(missingPictureReported, true)) {
        qWarning().noquote() << "Missing card picture" << file << "(color:" << colour + "): the card back is shown";
        return;
    }
    platform::MsgBox("Missing file " + file + " (color: " + colour +
                         "), a black image will be showed instead. Make sure your executable is in the correct "
                         "installation directory.  If it is, contact " +
                         SupportEmail() + " with this error.",
                     platform::vbOKOnly, "Fatal error");
}

}  // namespace

QString CardPicturePath(const QString &card, const QString &colour)
{
    const auto safeCard = platform::SafeComponent(CardFileName(card));
    const auto safeColour = platform::SafeComponent(colour);
    QString folder;  // relative to the program folder
    if (gstrDeckName == QLatin1String("Standard")) {
        folder = "cards/";
    } else if (const auto deck = platform::SafeComponent(gstrDeckName)) {
        folder = "decks/" + *deck + "/";
    }
    // A deck name that is no safe component leaves folder empty; both optionals must be tested
    // before they are dereferenced below.
    if (!safeCard || !safeColour || folder.isEmpty())
        return QString();
    const QString path = platform::FindAsset(folder + *safeColour + "/" + *safeCard);
    return FileExists(path) ? path : QString();
}

QPixmap LoadCardPicture(const QString &card, const QString &colour)
{
    const QString path = CardPicturePath(card, colour);
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path)) {
        ReportMissingPicture(CardFileName(card), colour);
        return QPixmap();
    }
    return picture;
}

void ResetMissingCardPictureReport()
{
    missingPictureReported = false;
}
