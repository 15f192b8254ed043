#pragma once
// What a sponsor pane shows of a web page: its title, its text in paragraphs,
// line breaks, links and simple emphasis (bold, italic, underline). The page
// is parsed by an HTML5 parser and its tree is walked without recursion; the
// result is flat HTML that Qt's rich text takes at a small, bounded cost,
// however deep or large the page was.
//
//   pane->setHtml(platform::ReducePage(body));
//
// A page larger than the limits shows what fits: the markup after the first
// kMaxTags tags is not parsed, elements deeper than kMaxDepth and after the
// first kMaxElements are left out, and the text stops at kMaxChars.
#include <QString>

namespace platform {

struct PageLimits {
    // The parser's cost grows with the square of the nesting of what it is
    // given, so its input is cut before this many "<": a banner page has far
    // fewer tags.
    int maxTags = 1500;
    int maxDepth = 64;
    int maxElements = 3000;
    int maxChars = 20000;
    int maxLinkChars = 2048;
};

// Links keep their address only when it is relative or http/https: a pane
// never follows anything else.
QString ReducePage(const QString &html, const PageLimits &limits = PageLimits());

}  // namespace platform
