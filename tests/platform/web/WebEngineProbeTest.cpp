/*
 * Checks the shape of two reported version strings, not their values, so another engine version
 * still passes.
 */
#include "platform/web/WebEngineProbe.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(WebEngineProbe, NamesTheEngineAndItsPlayerByTheirVersions)
{
    const QString engine = WebEngineProbe::browserEngineVersion();
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(engine).hasMatch())
        << engine.toStdString();
    const QString player = WebEngineProbe::mediaPlayerVersion();
    // Anchored at both ends: three numbers are required here, so a four-part version like the
    // engine's fails.
    EXPECT_TRUE(QRegularExpression(R"(^Qt WebEngine \d+\.\d+\.\d+ HTML5$)").match(player).hasMatch())
        << player.toStdString();
}
