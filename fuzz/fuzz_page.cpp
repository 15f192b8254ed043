// Any bytes as a sponsor page: reduced and set into a pane, as the pane does
// with a page that has arrived. Nothing may crash or hang, the reduced page
// must stay flat, and every link the pane shows must be relative or a web
// address.
#include "platform/pagereducer.h"
#include "platform/webpane.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

platform::WebPane *g_pane = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: see fuzz_receive.cpp.
    static QApplication *const app = new QApplication(*argc, *argv);
    (void)app;
    g_pane = new platform::WebPane();
    g_pane->resize(468, 60);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(platform::WebPane::kMaxPageBytes))
        return 0;
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString reduced = platform::ReducePage(page);
    g_pane->setHtml(reduced);

    const QTextDocument *doc = g_pane->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const QString scheme = QUrl(format.anchorHref()).scheme().toLower();
            if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                std::abort();
        }
    }
    // Flat: a paragraph per block, no tables or lists inside.
    if (doc->rootFrame()->childFrames().size() != 0)
        std::abort();
    return 0;
}
