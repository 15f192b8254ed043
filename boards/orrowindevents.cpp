// STAND-IN: the Orrowind board's events. Only the start of a match is here,
// so that the Cairnfold starter can hand over to it; it does nothing yet.
#include "boards/boardswords.h"

namespace boards {

void StartOrrowindMatch(frmCon &con, const QString &line)
{
    (void)con;
    (void)line;
}

}  // namespace boards
