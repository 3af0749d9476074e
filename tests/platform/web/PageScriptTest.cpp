/*
 * Checks how parameters reach a page script, first in the composed text alone and then in a live
 * page. The live test serves a page from a local server, runs the zoom script on it with plain and
 * quote-breaking values, and reads style and title back through PageSnapshotRunner::query.
 */
#include "platform/web/PageScript.h"
#include "LocalPageServer.h"
#include "Recorded.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "platform/web/PageSnapshotRunner.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebProfileFactory.h"

#include <QVariant>
#include <gtest/gtest.h>

TEST(PageScript, CallsTheScriptFileWithItsParametersAsOneJsonObject)
{
    const QString text = PageScript::text("zoom", {{"percent", "1'); x('"}});
    EXPECT_TRUE(text.startsWith('(')) << text.toStdString();
    EXPECT_TRUE(text.contains("document.body.style.zoom")) << text.toStdString();
    // The single quote and the parenthesis stand unescaped because they end nothing inside a
    // double-quoted JSON string.
    EXPECT_TRUE(text.contains("\n)({\"percent\":\"1'); x('\"}, (")) << text.toStdString();
    // What the scripts share comes second.
    EXPECT_TRUE(text.contains("focusedDocument: function")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n))")) << text.toStdString();
    EXPECT_TRUE(PageScript::text("no-such-script").isEmpty());
}

// A parameter stays a value in the page, whatever it holds.
TEST(PageScriptWeb, AParameterNeverBecomesCodeOfTheScript)
{
    TempHome home;
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setPage("/page", LocalPageServer::titledPage("Page", "text"));
    WebBrowserControl control(WebProfileFactory::sharedProfile(home.path() + QStringLiteral("/web")));
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    control.Navigate(server.url("/page"));
    ASSERT_TRUE(waitFor([&] { return !complete.isEmpty(); }));
    // Turns the asynchronous query into a plain call by waiting for its callback. The separate
    // flag lets an invalid QVariant count as an answer.
    const auto ask = [&](const QString& script) {
        QVariant value;
        bool answered = false;
        PageSnapshotRunner::query(&control, script, &control, [&](const QVariant& answer) {
            value = answer;
            answered = true;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }));
        return value.toString();
    };

    const struct
    {
        QVariant percent;
        QString zoom;
    } cases[] = {
        {150, "150%"},
        {"80", "80%"},
        {"'; document.title = 'owned'; '", ""},
        {"\"); document.title = \"owned\"; (\"", ""},
        {"</script><script>document.title = 'owned'</script>", ""},
    };
    for (const auto& each : cases) {
        // Clears the zoom of the case before. Otherwise the 80% set by "80" would still be there
        // when the next value is refused, and the expected empty zoom would not be met.
        PageSnapshotRunner::run(&control, QStringLiteral("document.body.style.zoom = ''"));
        PageSnapshotRunner::run(&control, PageScript::text("zoom", {{"percent", each.percent}}));
        EXPECT_EQ(ask("document.body.style.zoom"), each.zoom) << each.percent.toString().toStdString();
        // The title would read "owned" had the value run as code.
        EXPECT_EQ(ask("document.title"), "Page") << each.percent.toString().toStdString();
    }
}
