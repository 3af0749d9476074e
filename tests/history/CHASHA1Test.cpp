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

TEST(CHASHA1, TakesTheLowByteOfEachCodeUnit)
{
    // The stored keys of earlier runs were made so: no UTF-8, no code page.
    EXPECT_EQ(CHASHA1::MD5(QStringLiteral("x\u0101y")), CHASHA1::MD5(QStringLiteral("x\u0001y")));
    EXPECT_EQ(CHASHA1::MD5(QStringLiteral("x\u0001y")), QStringLiteral("d5b25ef3ba603972b3b797c9a31883e3"));
    EXPECT_EQ(CHASHA1::MD5(QStringLiteral("\u20ac")), QStringLiteral("20a7f30fb9f8e145422b66b3d4f4da70"));
    EXPECT_EQ(CHASHA1::MD5(QStringLiteral("\u00e9")).size(), 32);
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
