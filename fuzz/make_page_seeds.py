#!/usr/bin/env python3
"""Writes the seed pages of the sponsor-page fuzz target into
fuzz/corpus/fuzz_page/: pages shaped like the ones that cost the pane the
most (deep nesting, long words, many links, broken markup), each a little past
one of the reducer's limits, so the fuzzer starts from there instead of from a
few random bytes. Run it again after changing it and commit what it writes:

    python3 fuzz/make_page_seeds.py
"""
import os
import shutil

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_page")

# The reducer's limits (platform/pagereducer.h); seeds go a little past them.
MAX_TAGS = 1500
MAX_DEPTH = 64
MAX_ELEMENTS = 3000
MAX_CHARS = 20000
MAX_LINK_CHARS = 2048


def page(body, title="Sponsor"):
    return f"<!DOCTYPE html><html><head><title>{title}</title></head><body>{body}</body></html>"


def seeds():
    s = {}
    s["banner"] = page(
        '<center><a href="http://example.com/shop"><b>Cards</b> for <i>everyone</i></a><br>'
        '<font color="red">New decks</font> &amp; more &mdash; <u>today</u></center>'
    )
    s["title-markup"] = (
        "<html><head><title>A <b>bold</b> &lt;title&gt; &#169; \u00e9</title>"
        "<title>second</title></head><body><p>text</p></body></html>"
    )

    # Nesting: tables in cells, divs, inline formatting, lists, each past the
    # depth limit; the parser's cost grows with the square of the nesting.
    d = MAX_DEPTH * 3
    s["nested-tables"] = page("<table><tr><td>" * d + "deep" + "</td></tr></table>" * d)
    s["nested-tables-unclosed"] = page("<table><tr><td>x" * d)
    s["nested-divs"] = page("<div>" * (d * 4) + "deep" + "</div>" * (d * 4))
    s["nested-inline"] = page("<b><i><u><a href='http://a.example/'>" * d + "deep")
    s["nested-lists"] = page("<ul><li>" * d + "item" + "</li></ul>" * d)
    s["table-in-link"] = page(
        "<a href='http://example.com/'>" + "<table><tr><td><a href='https://example.org/'>x</a>" * 40
    )
    # Formatting closed in the wrong order, which the parser mends by cloning
    # elements again and again.
    s["misnested"] = page("<b><i><u><s><em>" * 30 + "</b>x</i>y</u>z" * 60 + "<p>after</p>" * 20)
    s["adoption"] = page(("<a href='http://x.example/'><p><b>a</a>b</p>" * 300))

    # Long words: no blank to break at, past the text limit.
    s["long-word"] = page("W" * (MAX_CHARS + 500))
    s["long-words-in-cells"] = page(
        "<table>" + "".join(f"<tr><td>{'Q' * 3000}</td><td>{'q' * 3000}</td></tr>" for _ in range(4)) + "</table>"
    )
    s["long-entity-run"] = page("&amp;" * 5000 + "&#x1F600;" * 500 + "&#0;&#xD800;&#99999999;&bogus;&amp")

    # Links: many, of every kind the pane must refuse or keep, one longer
    # than the link limit.
    kinds = [
        "http://example.com/{}",
        "https://example.com/a?b={}&c=d#e",
        "/relative/{}",
        "page{}.html",
        "javascript:alert({})",
        "JaVaScRiPt:void({})",
        "data:text/html,<b>{}</b>",
        "mailto:x{}@example.com",
        "file:///c/x{}",
        "  http://spaced.example/{}  ",
        "http://[::1]:{}/",
        "http:\\\\back.example\\{}",
        "%6A%61vascript:{}",
        "vbscript:{}",
    ]
    links = "".join(f'<a href="{kinds[i % len(kinds)].format(i)}">link {i}</a> ' for i in range(MAX_ELEMENTS // 2 + 200))
    s["many-links"] = page(links)
    s["long-link"] = page(f'<a href="http://example.com/{"x" * (MAX_LINK_CHARS + 100)}">long</a>')
    s["link-attributes"] = page(
        "<a href=http://unquoted.example/>u</a><a href='single'>s</a><a href>empty</a>"
        "<a HREF=\"HTTPS://UPPER.EXAMPLE/\">up</a><a href=\"http://a\" href=\"javascript:x\">twice</a>"
        "<a name=anchor>no href</a><area href='javascript:1'><base href='javascript:2'>"
    )

    # Many tags: past the tag, element and text limits at once.
    s["many-tags"] = page("<span>a</span><br>" * (MAX_TAGS + 200))
    s["many-paragraphs"] = page("".join(f"<p>paragraph {i} <b>bold</b></p>" for i in range(MAX_ELEMENTS // 2 + 100)))

    # Broken markup: unclosed tags, stray end tags, unterminated attributes,
    # comments, scripts and CDATA, a page cut in the middle of a tag.
    s["broken-tags"] = (
        "<html<body><p>open<b>bold<i>both</p></td></tr></table></div>stray"
        "<a href=\"http://example.com/unterminated>text<br/><br / ><p/>"
        "<<>><</ >< p>not a tag</><img src=x onerror=alert(1)><tr><td>cell outside a table"
    )
    s["unterminated-comment"] = page("before<!-- never closed <b>bold</b> <a href='javascript:1'>x</a>")
    s["unterminated-script"] = page("<script>document.write('<a href=\"javascript:1\">x</a>')")
    s["hidden-content"] = page(
        "<style>p{color:red}</style><script>var a='</scr'+'ipt>';</script><noscript><a href='javascript:1'>n</a></noscript>"
        "<iframe src='javascript:1'><a href='javascript:2'>i</a></iframe><template><table><tr><td>t</template>"
        "<select><option>o<table><tr><td>s</select><textarea><b>raw</b></textarea><xmp><i>raw</i></xmp>"
        "<svg><foreignObject><a href='javascript:3'>svg</a></foreignObject></svg><math><mi>x</mi></math>"
        "<frameset><frame src='javascript:4'></frameset><plaintext><b>all text from here</b>"
    )
    s["cdata-doctype"] = "<!DOCTYPE html PUBLIC \"x\" [<!ENTITY a 'b'>]><![CDATA[<b>x</b>]]><?xml x?><!x><p>&a;</p>"
    s["cut-mid-tag"] = page("<p>text</p>" * 20)[:-30] + "<a href=\"http://exa"
    s["whitespace"] = page("<pre>\n\n  a\tb  \r\n c </pre>" + " \t\r\n" * 200 + "<p>  </p>" * 50)

    return s


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    for name, text in seeds().items():
        with open(os.path.join(OUT, name + ".html"), "wb") as f:
            f.write(text.encode("utf-8"))
    # Bytes that are no UTF-8 and a NUL: the target decodes whatever came.
    with open(os.path.join(OUT, "bad-bytes.html"), "wb") as f:
        f.write(b"<p>\xff\xfe\xc3\x28 \x00 <b>\xe2\x82</b><a href='http://\x80.example/'>x</a></p>")


if __name__ == "__main__":
    main()
