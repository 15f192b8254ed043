/*
 * Checks conversion between Qt strings and Windows-1252 bytes in both directions. A table of all
 * 256 byte values drives the round trip and the decoding test, while the other tests start from
 * text. Characters without a byte must become '?' and clear the success flag; the five undefined
 * bytes pass through as themselves.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

using platform::fromCp1252;
using platform::isCp1252;
using platform::toCp1252;

namespace {

// Each value sits at the index equal to it, so after decoding, text[b] is what byte b became.
QByteArray allBytes()
{
    QByteArray bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    return bytes;
}

}  // namespace

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    const QByteArray bytes = allBytes();
    const QString text = fromCp1252(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(isCp1252(text));
    // Starts false, so the check below passes only if toCp1252 sets it.
    bool ok = false;
    EXPECT_EQ(toCp1252(text, &ok), bytes);
    EXPECT_TRUE(ok);
}

TEST(Cp1252, BytesDecodeToTheirCodePoints)
{
    const QString text = fromCp1252(allBytes());
    // ASCII and the Latin-1 half stand for themselves.
    for (int b : {0x00, 0x09, 0x41, 0x7F, 0xA0, 0xA9, 0xE9, 0xFF})
        EXPECT_EQ(text[b].unicode(), b) << "byte " << b;
    // 0x80..0x9F in byte order, without the five undefined bytes.
    const QString defined = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    const int definedBytes[] = {0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8E, 0x91,
                                0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9E, 0x9F};
    // 32 positions less 5 undefined ones leave 27 in both lists; with unequal lengths the loop
    // could read past the end of definedBytes.
    ASSERT_EQ(defined.size(), int(std::size(definedBytes)));
    for (int i = 0; i < defined.size(); ++i)
        EXPECT_EQ(text[definedBytes[i]], defined[i]) << "byte " << definedBytes[i];
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[b].unicode(), b) << "undefined byte " << b;
}

TEST(Cp1252, EncodesTheCodePageBackToItsBytes)
{
    bool ok = false;
    // The expected literal is split after \x80 because a hex escape takes in every hex digit that
    // follows, here the 5.
    EXPECT_EQ(toCp1252(QString::fromUtf8("Café €5 “quoted” – ™ Ÿ"), &ok),
              QByteArray("Caf\xE9 \x80" "5 \x93quoted\x94 \x96 \x99 \x9F"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(toCp1252(QString()), QByteArray());
}

TEST(Cp1252, MarksCharactersTheCodePageCannotHold)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QString::fromUtf8("a\u0100b"), "a?b"},              // Latin Extended-A outside the page
        {QString::fromUtf8("中文"), "??"},
        {QString(QChar(0x0080)) + "x", "?x"},                // a C1 control that has no byte
        {QString(QChar(0x009F)), "?"},
        {QString::fromUtf8("ok 😀 ok"), "ok ? ok"},           // one character, two UTF-16 units: one '?'
        {QString(QChar(0xD800)) + "z", "?z"},                // a lone surrogate
    };
    for (const Case &c : cases) {
        // Starts true, so the call itself has to clear it for each row.
        bool ok = true;
        EXPECT_EQ(toCp1252(c.text, &ok), c.bytes) << c.text.toStdString();
        EXPECT_FALSE(ok) << c.text.toStdString();
        EXPECT_FALSE(isCp1252(c.text)) << c.text.toStdString();
    }
}

TEST(Cp1252, TellsWhichCharactersFit)
{
    EXPECT_TRUE(isCp1252(QString()));
    EXPECT_TRUE(isCp1252(QString::fromUtf8("Straße € œ")));
    EXPECT_TRUE(isCp1252(QChar(0x20AC)));
    EXPECT_TRUE(isCp1252(QChar(0x0081)));   // undefined byte, kept as itself
    EXPECT_TRUE(isCp1252(QChar(0x00FF)));
    // Byte 0x80 decodes to U+20AC, which leaves U+0080 without a byte, unlike U+0081 above.
    EXPECT_FALSE(isCp1252(QChar(0x0080)));
    EXPECT_FALSE(isCp1252(QChar(0x0100)));
    EXPECT_FALSE(isCp1252(QChar(0x2028)));
    EXPECT_FALSE(isCp1252(QString::fromUtf8("€ Ω")));
}
