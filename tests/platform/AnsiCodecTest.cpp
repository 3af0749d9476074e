#include "platform/AnsiCodec.h"
#include "ScriptTexts.h"

#include <gtest/gtest.h>

TEST(AnsiCodec, EncodesTheCodePageAndReplacesWhatItCannotHold)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("plain ASCII"), "plain ASCII"},
        {QString::fromUtf8("Größe"), "Gr\xF6\xDF"
                                     "e"},
        {QString::fromUtf8("€ … “quoted” — ™"), "\x80 \x85 \x93quoted\x94 \x97 \x99"},
        {QString::fromUtf8("Łódź"), "?\xF3"
                                    "d?"},
        {QString::fromUtf8("a😀b"), "a?b"}, // one character outside the BMP is one "?"
        {QString(), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiCodec::fromUnicode(c.text), c.bytes) << c.text.toStdString();
}

TEST(AnsiCodec, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString decoded = AnsiCodec::toUnicode(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded.at(0x80), QChar(0x20AC));
    EXPECT_EQ(decoded.at(0x81), QChar(0x81));
    EXPECT_EQ(AnsiCodec::fromUnicode(decoded), all);
}

TEST(AnsiCodec, AFileTextComesBackWholeAndTheOldFormReadsAsBefore)
{
    QStringList texts = scriptTexts();
    texts << QString() << QString::fromUtf8("Größe € …") << QStringLiteral("line\r\nbreaks")
          << QStringLiteral("\uFEFFbegins with a zero-width no-break space");
    for (const QString& text : texts) {
        const QByteArray bytes = AnsiCodec::toFileBytes(text);
        EXPECT_EQ(AnsiCodec::fromFileBytes(bytes), text) << text.toStdString();
        // What the code page holds is written as it always was.
        if (AnsiCodec::toUnicode(AnsiCodec::fromUnicode(text)) == text)
            EXPECT_EQ(bytes, AnsiCodec::fromUnicode(text)) << text.toStdString();
        else
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << text.toStdString();
    }
    // Every byte of the old form reads as before.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(AnsiCodec::fromFileBytes(all), AnsiCodec::toUnicode(all));
}

// A whole file read strictly: every file text comes back, the old form as before; invalid UTF-8
// behind the mark is no text, while a character the file's end cut in two is only left out.
TEST(AnsiCodec, AWholeFileReadStrictlyRefusesBrokenUtf8ButNotACutEnd)
{
    QStringList texts = scriptTexts();
    texts << QStringLiteral("\uFEFF\uFEFFtwo zero-width no-break spaces");
    for (const QString& text : texts)
        EXPECT_EQ(AnsiCodec::fromWholeFileBytes(AnsiCodec::toFileBytes(text)), text) << text.toStdString();
    EXPECT_EQ(AnsiCodec::fromWholeFileBytes("caf\xE9"), QString::fromUtf8("café"));
    const QByteArray mark("\xEF\xBB\xBF");
    EXPECT_EQ(AnsiCodec::fromWholeFileBytes(mark + "a\xC3(b"), std::nullopt);
    EXPECT_EQ(AnsiCodec::fromWholeFileBytes(mark + "a\xFF"), std::nullopt);
    EXPECT_EQ(AnsiCodec::fromWholeFileBytes(mark + "\xE6\x97\xA5\xE6\x9C"), QString::fromUtf8("日"));
    EXPECT_EQ(AnsiCodec::fromWholeFileBytes(mark + "\xF0\x9F\x98"), QString());
}

// Texts the code page holds are written as they always were; any other comes back whole from
// its UTF-8 form, also when cut to a field's width, which never splits a character.
TEST(AnsiCodec, WholeTextsComeBackInEveryScript)
{
    for (const QString& text : scriptTexts()) {
        const QByteArray stored = AnsiCodec::toFileBytes(text);
        EXPECT_EQ(AnsiCodec::fromFileBytes(stored), text) << text.toStdString();
        if (AnsiCodec::toUnicode(AnsiCodec::fromUnicode(text)) == text) {
            EXPECT_EQ(stored, AnsiCodec::fromUnicode(text)) << text.toStdString();
        } else {
            EXPECT_TRUE(stored.startsWith("\xEF\xBB\xBF")) << text.toStdString();
        }
        for (qsizetype width = 0; width <= stored.size(); ++width) {
            const QByteArray cut = AnsiCodec::toFileBytes(text, width);
            EXPECT_LE(cut.size(), width);
            const QString back = AnsiCodec::fromFileBytes(cut + QByteArray(width - cut.size(), ' '));
            if (width > 3) {
                EXPECT_TRUE(text.startsWith(back.trimmed())) << text.toStdString() << " in " << width;
            }
        }
    }
    // A code page text that begins like the mark still reads as itself.
    const QString lookalike = QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF"
                                                "abc");
    EXPECT_EQ(AnsiCodec::fromFileBytes(AnsiCodec::toFileBytes(lookalike)), lookalike);
}

// Files of the old form: bytes that begin with the mark but are no UTF-8 read as before.
TEST(AnsiCodec, OldFormBytesReadAsBefore)
{
    const QByteArray cases[] = {"plain",
                                "Gr\xF6\xDF"
                                "e \x80",
                                "\xEF\xBB\xBF\xFF\xFE", "\xEF\xBB", ""};
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(AnsiCodec::fromFileBytes(bytes), AnsiCodec::toUnicode(bytes)) << bytes.toStdString();
}
