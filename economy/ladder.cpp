// The server's ladder rows: each GETLADDER line one row of the ladder window.
#include "economy/economywords.h"
#include "economy/frmladder.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/linesplit.h"

namespace economy {

void getladder(frmCon & /*con*/, const QString &line)
{
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        // The first row loads the window without showing it.
        frmladder &ladder = Forms::get<frmladder>();
        if (!f[2].isEmpty())
            ladder.AddRow(f[1], f[2], f[3], f[4]);
        if (f[1] == QLatin1String("20"))
            ladder.show();
    });
}

}  // namespace economy
