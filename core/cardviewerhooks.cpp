/*
 * Keeps one shared hook set, all null until installed.
 */
#include "core/cardviewerhooks.h"

namespace {

CardViewerHooks &installed()
{
    static CardViewerHooks hooks;
    return hooks;
}

}  // namespace

CardViewerHooks InstallCardViewerHooks(const CardViewerHooks &hooks)
{
    // A copy, since the next line overwrites the referenced set.
    const CardViewerHooks previous = installed();
    installed() = hooks;
    return previous;
}

const CardViewerHooks &InstalledCardViewerHooks()
{
    return installed();
}
