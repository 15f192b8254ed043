// The time a sponsor pane takes to show the worst pages that can be built
// under its size cap: the page is reduced and the reduced page set into the
// pane, the work the pane does in the event loop when a page has arrived.
// Each is reported in milliseconds per page ("ms", which must stay far under
// 100) and beside two bare baselines measured in the same run: Qt showing a
// small banner page of a link and a line of text ("x_baseline"), and a bare
// QTextBrowser given the same reduced page, the same work without the
// reducing ("x_same_work": what the reducing and the pane add). Beside that
// ratio, "reducer_share" is the part of the pane's time spent reducing the
// page (over all rounds): what is left is Qt setting the reduced page.
#include "bench/benchmain.h"
#include "platform/pagereducer.h"
#include "platform/webpane.h"

#include <QElapsedTimer>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr qsizetype kCap = platform::WebPane::kMaxPageBytes;

// A page of head, then unit repeated up to the cap, then tail.
QString Fill(const QString &head, const QString &unit, const QString &tail = QStringLiteral("deep"))
{
    QString page = head;
    const qsizetype room = kCap - head.size() - tail.size();
    page += unit.repeated(room / unit.size());
    return page + tail;
}

const QString kBody = QStringLiteral("<html><body>");

struct Candidate {
    const char *name;
    std::function<QString()> make;
};

const Candidate kCandidates[] = {
    {"nested_tables", [] { return Fill(kBody, QStringLiteral("<table><tr><td>")); }},
    {"nested_divs", [] { return Fill(kBody, QStringLiteral("<div>")); }},
    {"nested_lists", [] { return Fill(kBody, QStringLiteral("<ul><li>")); }},
    {"nested_dl", [] { return Fill(kBody, QStringLiteral("<dl><dt><dd>")); }},
    {"open_bold", [] { return Fill(kBody, QStringLiteral("<b>")); }},
    {"bold_with_attributes", [] { return Fill(kBody, QStringLiteral("<b id=x>x")); }},
    {"mixed_emphasis", [] { return Fill(kBody, QStringLiteral("<b><i><u><s>x")); }},
    {"links_in_fonts", [] { return Fill(kBody, QStringLiteral("<a href=/x><font>x")); }},
    {"forms_in_divs", [] { return Fill(kBody, QStringLiteral("<form><div>")); }},
    {"misnested", [] { return Fill(kBody, QStringLiteral("<b><p></b>x")); }},
    {"emphasis_in_table", [] { return Fill(kBody + QStringLiteral("<table><b>"), QStringLiteral("x<i>")); }},
    {"many_links", [] { return Fill(kBody, QStringLiteral("<a href=\"http://x.example/a\">ad</a> ")); }},
    {"many_breaks", [] { return Fill(kBody, QStringLiteral("a<br>")); }},
    {"text_only", [] { return Fill(kBody, QStringLiteral("word ")); }},
    {"one_word", [] { return Fill(kBody, QStringLiteral("w")); }},
    {"entities", [] { return Fill(kBody, QStringLiteral("&amp;&#x1F600;")); }},
    {"long_attribute", [] { return Fill(kBody + QStringLiteral("<a href=\"/"), QStringLiteral("a"), "\">x</a>"); }},
};

// The pane's own document: a QTextBrowser, as the pane is.
QTextBrowser &Pane()
{
    static QTextBrowser pane;
    pane.resize(468, 60);
    return pane;
}

double g_baselineMs = 0;

double BaselineMs()
{
    const QString banner = QStringLiteral(
        "<html><head><title>Sponsor</title></head><body><a href=\"/ad.html\">Our sponsor</a> has cards</body></html>");
    QTextBrowser &pane = Pane();
    QElapsedTimer t;
    constexpr int kRounds = 200;
    t.start();
    for (int i = 0; i < kRounds; ++i)
        pane.setHtml(banner);
    return double(t.nsecsElapsed()) / 1e6 / kRounds;
}

void BM_Page(benchmark::State &state, const Candidate *c)
{
    const QString page = c->make();
    if (page.size() > kCap)
        state.SkipWithError("the page is over the cap");
    QTextBrowser &pane = Pane();
    // The bare side: its own browser of the pane's size, given the page as
    // reduced, timed the same way in the same rounds.
    static QTextBrowser bare;
    bare.resize(468, 60);
    const QString reduced = platform::ReducePage(page);
    QElapsedTimer t;
    qint64 worstNs = 0;
    qint64 bareWorstNs = 0;
    qint64 reduceNs = 0;
    qint64 oursNs = 0;
    for (auto _ : state) {
        t.start();
        const QString mine = platform::ReducePage(page);
        const qint64 reducing = t.nsecsElapsed();
        pane.setHtml(mine);
        const qint64 whole = t.nsecsElapsed();
        worstNs = std::max(worstNs, whole);
        reduceNs += reducing;
        oursNs += whole;
        benchmark::DoNotOptimize(pane.document()->characterCount());
        t.start();
        bare.setHtml(reduced);
        bareWorstNs = std::max(bareWorstNs, t.nsecsElapsed());
        benchmark::DoNotOptimize(bare.document()->characterCount());
    }
    const double worstMs = double(worstNs) / 1e6;
    state.counters["ms"] = worstMs;
    state.counters["x_baseline"] = g_baselineMs > 0 ? worstMs / g_baselineMs : 0;
    state.counters["x_same_work"] = bareWorstNs > 0 ? double(worstNs) / double(bareWorstNs) : 0;
    state.counters["reducer_share"] = oursNs > 0 ? double(reduceNs) / double(oursNs) : 0;
    state.counters["page_KB"] = double(page.size()) / 1024;
}

}  // namespace

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    g_baselineMs = BaselineMs();
    for (const Candidate &c : kCandidates)
        benchmark::RegisterBenchmark(c.name, BM_Page, &c)->Unit(benchmark::kMillisecond)->Iterations(5);
    program.run();
    fprintf(stderr, "baseline (a small banner page set by Qt): %.3f ms\n", g_baselineMs);
    return 0;
}
