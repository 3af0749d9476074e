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
    EXPECT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded.at(0x80), QChar(0x20AC));
    EXPECT_EQ(decoded.at(0x81), QChar(0x81));
    EXPECT_EQ(AnsiCodec::fromUnicode(decoded), all);
}

TEST(AnsiCodec, AFileTextComesBackWholeAndTheOldFormReadsAsBefore)
{
    QStringList texts = scriptTexts();
    texts << QString() << QString::fromUtf8("Größe € …") << QStringLiteral("line\r\nbreaks");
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
