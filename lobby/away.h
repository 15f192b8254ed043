#pragma once
// Away mode's reason as it is kept in the user's options file ([Away] Reason):
// every blank written as "%20".
#include <QString>

// The longest away reason the user may give.
inline constexpr int kAwayReasonMaxLength = 150;

// The stored form of a reason: blanks as "%20", cut so that it fits the 254
// characters a read of the file returns. The cut falls between two characters
// of the reason, never inside a "%20", so the stored reason never reads back
// ending in a broken escape.
QString AwayReasonForStorage(const QString &reason);

// A stored reason with its blanks back.
QString AwayReasonFromStorage(const QString &stored);
