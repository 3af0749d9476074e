#include "history/CHASHA1.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QProcess>

TEST(CHASHA1, GivesTheDigestsOfTheStandardsSuiteAndAroundItsPadding)
{
    const std::pair<QString, QString> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QString("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
        // 55 characters fill one block with the padding, 56 need a second, 64 a whole one more.
        {QString(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {QString(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {QString(64, 'a'), "014842d480b571495a4a0363793f7367"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(CHASHA1::MD5(text), digest) << text.size() << " characters";
}

TEST(CHASHA1, LatinOneTextKeepsItsOldKeyAndOtherTextHasKeysOfItsOwn)
{
    struct Case
    {
        QString text;
        const char* digest;
    };
    const Case cases[] = {
        // Every character below U+0100: one byte each, the keys of earlier runs' day files.
        {QStringLiteral("x\u0001y"), "d5b25ef3ba603972b3b797c9a31883e3"},
        {QStringLiteral("\u00e9"), "3406877694691ddd1dfb0aca54681407"},
        {QStringLiteral("http://127.0.0.1/caf\u00e9.html"), "904fa9e0daeaf0392310c8f22ea2023a"},
        {QStringLiteral("http://127.0.0.1:18201/0.html"), "dec7b24244a02feca9c6daa4767e9c42"},
        {QStringLiteral("http://127.0.0.1:18201/\u00d0\u00b0.html"), "3eb4ed2204615b592d8d6c5dde6d14c5"},
        // Any character beyond: a zero byte, then the text's UTF-8 bytes, no longer the low
        // byte of each unit ("\u0430" was "0") nor the Latin-1 bytes of another text ("\u0430"
        // is D0 B0 in UTF-8, which "\u00d0\u00b0" is in Latin-1).
        {QStringLiteral("x\u0101y"), "d0ea5c4ff37a76ad5c7a26b4bbad7458"},
        {QStringLiteral("\u20ac"), "6bcd5f50d583d523669f9871bb02c7a8"},
        {QStringLiteral("http://127.0.0.1:18201/\u0430.html"), "1f71b3a8847736d0b70e9160f32ccfd6"},
        // A text beginning with U+0000 (no address does) takes the second rule, so that the
        // first byte always tells the two apart.
        {QString(QChar(0)) + 'a', "6afee9e738bb73e52f020b6e797b96ee"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHASHA1::MD5(c.text), QLatin1String(c.digest)) << c.text.toStdString();
}

TEST(CHASHA1, AnAsciiAddressGivesWhatTheSystemsToolGives)
{
    const QString url = QStringLiteral("http://127.0.0.1:8080/page one.html?q=1&r=%20");
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {});
    ASSERT_TRUE(md5sum.waitForStarted(waitLimit()));
    md5sum.write(url.toLatin1());
    md5sum.closeWriteChannel();
    ASSERT_TRUE(md5sum.waitForFinished(waitLimit()));
    EXPECT_EQ(CHASHA1::MD5(url), QString::fromLatin1(md5sum.readAllStandardOutput().left(32)));
}
