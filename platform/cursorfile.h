#pragma once
// Mouse pointers from Windows cursor files (.cur): the picture and the hot
// spot the file keeps for it, so a pointer clicks where its tip is drawn.
#include <QCursor>
#include <QString>

namespace platform {

// The pointer in the cursor file at path. A missing file raises
// err::FileNotFound, a file that holds no readable cursor err::InvalidPicture
// (platform::RuntimeError). A hot spot outside the picture is moved to its
// nearest edge.
QCursor LoadCursorFile(const QString &path);

}  // namespace platform
