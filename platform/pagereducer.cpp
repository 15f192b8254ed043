/*
 * Turns the HTML of a page into a small flat document for Qt's rich text. ReducePage cuts the
 * input, has gumbo parse it and walks the tree with a stack of its own, each entry carrying the
 * format its texts inherit. Texts, line breaks and paragraph ends go to one Writer, which keeps
 * the character budget and merges neighbouring texts of equal format. The order of these calls
 * matters, because Writer holds an open run and an open paragraph between them, and body() closes
 * both at the end.
 */
#include "platform/pagereducer.h"

#include <QUrl>

#include <gumbo.h>

#include <memory>
#include <vector>

namespace platform {

namespace {

struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString href;  // empty: not a link
    // Equality decides whether text joins the open run, so a new field must be compared here and
    // also written in openRun and closeRun.
    bool operator==(const Format &o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && href == o.href;
    }
};

// Nothing of these is shown: scripts, styles, embedded things, form fields,
// and the head's own elements (the title is read apart).
bool isHidden(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT: case GUMBO_TAG_EMBED: case GUMBO_TAG_APPLET:
    case GUMBO_TAG_SELECT: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_OPTION: case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_AUDIO: case GUMBO_TAG_VIDEO: case GUMBO_TAG_CANVAS: case GUMBO_TAG_MAP:
    case GUMBO_TAG_FRAMESET: case GUMBO_TAG_FRAME: case GUMBO_TAG_META: case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT:
        return true;
    default:
        return false;
    }
}

// Elements that stand in paragraphs of their own.
bool isBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
    case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_LI: case GUMBO_TAG_UL:
    case GUMBO_TAG_OL: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR: case GUMBO_TAG_TD: case GUMBO_TAG_TH: case GUMBO_TAG_CAPTION: case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE: case GUMBO_TAG_CENTER: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_NAV: case GUMBO_TAG_ASIDE: case GUMBO_TAG_MAIN:
    case GUMBO_TAG_FORM: case GUMBO_TAG_FIELDSET: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_HR:
    case GUMBO_TAG_FIGURE: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_DETAILS: case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_BODY: case GUMBO_TAG_LEGEND: case GUMBO_TAG_LISTING: case GUMBO_TAG_HGROUP:
        return true;
    default:
        return false;
    }
}

// An empty scheme means a relative address: "news.html" passes, while "javascript:" and "mailto:"
// links are refused.
bool isSafeLink(const QString &href)
{
    const QUrl url(href);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void applyElement(const GumboElement &e, Format &f, const PageLimits &limits)
{
    switch (e.tag) {
    case GUMBO_TAG_B: case GUMBO_TAG_STRONG: case GUMBO_TAG_TH: case GUMBO_TAG_H1: case GUMBO_TAG_H2:
    case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6:
        f.bold = true;
        break;
    case GUMBO_TAG_I: case GUMBO_TAG_EM: case GUMBO_TAG_CITE: case GUMBO_TAG_VAR: case GUMBO_TAG_DFN:
        f.italic = true;
        break;
    case GUMBO_TAG_U: case GUMBO_TAG_INS:
        f.underline = true;
        break;
    case GUMBO_TAG_A:
        if (const GumboAttribute *href = gumbo_get_attribute(&e.attributes, "href")) {
            const QString link = QString::fromUtf8(href->value).trimmed();
            // A link that could not be followed is shown as plain text.
            f.href = (link.size() <= limits.maxLinkChars && isSafeLink(link)) ? link : QString();
        }
        break;
    default:
        break;
    }
}

// Writes the flat result: paragraphs of runs, each run in one format.
class Writer {
public:
    explicit Writer(int maxChars) : m_left(maxChars) {}

    bool full() const { return m_left <= 0; }

    void text(const char *utf8, const Format &f)
    {
        if (full())
            return;
        // A text node becomes visible characters first and markup last, so m_left counts what is
        // read and not the tags or escapes: "&" costs one although it is written as "&amp;".
        const QString raw = QString::fromUtf8(utf8);
        QString shown;
        shown.reserve(std::min<qsizetype>(raw.size(), m_left));
        for (QChar c : raw) {
            if (m_left <= 0)
                break;
            // Blanks run together, as a browser shows them; none opens a
            // paragraph.
            if (c.isSpace() && c != QChar(0xA0)) {
                // m_lastBlank outlives the call, so blanks also merge across text nodes. At the
                // start of a paragraph " a  b" becomes "a b" and takes 3 from m_left. The no-break
                // space 0xA0 is kept as it is.
                if (m_lastBlank || (m_paragraph.isEmpty() && shown.isEmpty()))
                    continue;
                m_lastBlank = true;
                c = u' ';
            } else {
                m_lastBlank = false;
            }
            shown += c;
            --m_left;
        }
        // Text that was only dropped blanks must not open a run, or the paragraph would no longer
        // count as empty.
        if (shown.isEmpty())
            return;
        // Equal formats share a run: "<b>a</b><b>c</b>" is written as "<b>ac</b>".
        if (!m_runOpen || !(f == m_run)) {
            closeRun();
            openRun(f);
        }
        m_paragraph += shown.toHtmlEscaped();
    }

    void lineBreak()
    {
        if (full())
            return;
        // The run is closed first so that the break stands outside its tags; the next text opens a
        // new one.
        closeRun();
        m_paragraph += QLatin1String("<br>");
        // Makes text() drop the blanks that begin the new line.
        m_lastBlank = true;
    }

    void endParagraph()
    {
        closeRun();
        // Nested blocks end several paragraphs in a row; the empty ones write nothing.
        if (!m_paragraph.isEmpty())
            m_body += QLatin1String("<p>") + m_paragraph + QLatin1String("</p>");
        m_paragraph.clear();
        m_lastBlank = false;
    }

    QString body()
    {
        endParagraph();
        return m_body;
    }

private:
    // Tags open in the order a, b, i, u, and closeRun must close them in exactly the reverse order
    // to keep the markup nested.
    void openRun(const Format &f)
    {
        m_run = f;
        m_runOpen = true;
        if (!f.href.isEmpty())
            m_paragraph += QLatin1String("<a href=\"") + f.href.toHtmlEscaped() + QLatin1String("\">");
        if (f.bold)
            m_paragraph += QLatin1String("<b>");
        if (f.italic)
            m_paragraph += QLatin1String("<i>");
        if (f.underline)
            m_paragraph += QLatin1String("<u>");
    }

    void closeRun()
    {
        if (!m_runOpen)
            return;
        m_runOpen = false;
        if (m_run.underline)
            m_paragraph += QLatin1String("</u>");
        if (m_run.italic)
            m_paragraph += QLatin1String("</i>");
        if (m_run.bold)
            m_paragraph += QLatin1String("</b>");
        if (!m_run.href.isEmpty())
            m_paragraph += QLatin1String("</a>");
    }

    // Visible characters that may still be written; at 0 the Writer is full and ReducePage
    // unwinds.
    qsizetype m_left;
    QString m_body;
    QString m_paragraph;
    Format m_run;
    bool m_runOpen = false;
    bool m_lastBlank = false;
};

const GumboVector *childrenOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    return nullptr;
}

QString firstText(const GumboNode *element)
{
    const GumboVector &children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            return QString::fromUtf8(child->v.text.text);
    }
    return {};
}

// The text up to (not including) the n-th "<": the parser never sees more
// tags than that.
QByteArray cutBeforeTag(const QString &html, int maxTags)
{
    int seen = 0;
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html[i] == u'<' && ++seen > maxTags)
            return html.left(i).toUtf8();
    }
    return html.toUtf8();
}

// Gumbo frees the tree through the deallocator in the options, so the deleter keeps a copy of
// those used for parsing.
struct OutputDeleter {
    GumboOptions options;
    void operator()(GumboOutput *out) const { gumbo_destroy_output(&options, out); }
};

}  // namespace

QString ReducePage(const QString &html, const PageLimits &limits)
{
    GumboOptions options = kGumboDefaultOptions;
    // The parser keeps a copy of its open elements with every error it
    // records: on a deep page that alone is quadratic. Errors are not used.
    options.max_errors = 0;
    // Must outlive the parsed tree, whose nodes keep pointers into this buffer; being declared
    // first, it is destroyed last.
    const QByteArray utf8 = cutBeforeTag(html, limits.maxTags);
    std::unique_ptr<GumboOutput, OutputDeleter> parsed(
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size())), OutputDeleter{options});

    QString title;
    Writer out(limits.maxChars);
    int elements = 0;

    // One open node of the walk: next is the index of the child to visit, and format applies to
    // the texts directly inside it.
    struct Frame {
        const GumboNode *node;
        unsigned next;
        int depth;
        bool block;
        Format format;
    };
    std::vector<Frame> stack;
    // If the parser returns nothing, the stack stays empty and the result is a page without title
    // or text.
    if (parsed)
        stack.push_back({parsed->document, 0, 0, false, Format()});
    while (!stack.empty()) {
        const GumboVector *children = childrenOf(stack.back().node);
        // Once a limit is reached, every frame is popped without visiting further children, and
        // open blocks still end their paragraphs. Text after the last counted element is therefore
        // left out too.
        if (!children || stack.back().next >= children->length || out.full() || elements > limits.maxElements) {
            if (stack.back().block)
                out.endParagraph();
            stack.pop_back();
            continue;
        }
        Frame &frame = stack.back();
        // next moves on before the child is pushed, so the parent resumes at the following sibling
        // when the child is popped.
        const auto *child = static_cast<const GumboNode *>(children->data[frame.next++]);
        switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            out.text(child->v.text.text, frame.format);
            break;
        case GUMBO_NODE_ELEMENT: {
            if (++elements > limits.maxElements)
                break;
            const GumboElement &e = child->v.element;
            if (e.tag == GUMBO_TAG_TITLE) {
                // A title of blanks only simplifies to nothing, so a later one can still take its
                // place. Title text does not use up maxChars.
                if (title.isEmpty())
                    title = firstText(child).simplified().left(limits.maxLinkChars);
                break;
            }
            // Skipping happens by not pushing the child, so its whole subtree goes with it, as
            // with inline SVG or MathML.
            if (e.tag_namespace != GUMBO_NAMESPACE_HTML || isHidden(e.tag))
                break;
            if (e.tag == GUMBO_TAG_BR) {
                out.lineBreak();
                break;
            }
            // The document has depth 0 and the html element 1, so with maxDepth 64 the elements at
            // depth 64 are still entered and their child elements are not.
            if (frame.depth >= limits.maxDepth)
                break;  // deeper than a page needs: left out
            Format format = frame.format;
            applyElement(e, format, limits);
            const bool block = isBlock(e.tag);
            // Ends the text the parent has gathered so far: "<div>a<p>b</p>c</div>" gives three
            // paragraphs, a, b and c.
            if (block)
                out.endParagraph();
            const int depth = frame.depth + 1;
            stack.push_back({child, 0, depth, block, format});  // frame is not used after this
            break;
        }
        default:
            break;  // comments, templates' contents
        }
    }

    return QLatin1String("<html><head><title>") + title.toHtmlEscaped() + QLatin1String("</title></head><body>") +
           out.body() + QLatin1String("</body></html>");
}

}  // namespace platform
