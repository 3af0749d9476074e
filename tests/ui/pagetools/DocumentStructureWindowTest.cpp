/*
 * Feeds prepared page answers straight to the structure window's code and checks how the busy
 * animation ends. Each case makes a bare window, starts its animation, hands over one answer and
 * waits for the timer to stop. By then the main window's animation button must be hidden and back
 * at its idle icon, whether a page was written, a message shown or nothing done. A second test
 * runs the real command, whose fake page gives no usable answer.
 */
#include "ui/pagetools/DocumentStructureWindow.h"
#include "PageFeedsFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "platform/ui/CommandBars.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/services/MainWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kStructurePage = "http://127.0.0.1:8080/page.html";

class DocumentStructureWindowTest : public PageFeedsFixture
{
protected:
    QAction* animButton() const { return form->MainBars->barAnimMenuButt; }
    int animIcon() const { return CommandBars::iconIdOf(animButton()); }

    // The newest window once its busy animation has ended.
    bool animationEnded(const frmBrowser* window) const
    {
        // The build does not stop the timer before it returns in every case, so its end is waited
        // for. False means that it was still running at the timeout.
        return waitFor([&] { return !window->timTimer2.isActive(); });
    }

    // The page query's answer for the page: a listing of its root alone, or as the cases say.
    static QVariantMap answerFor(const QVariantMap& changes)
    {
        // The listing is JSON text inside the map, not a list: one entry, the HTML root. Given
        // changes overwrite these defaults, so {"elements", "[]"} keeps both addresses but lists
        // nothing.
        QVariantMap answer{{"top", kStructurePage},
                           {"url", kStructurePage},
                           {"elements", QJsonDocument(QJsonArray{QJsonArray{"HTML", 0}}).toJson()}};
        for (auto change = changes.begin(); change != changes.end(); ++change)
            answer.insert(change.key(), change.value());
        return answer;
    }
};

// The main window's animation button shows the structure window's build, and whatever way the
// build ends, the button is hidden and idle again, the address box's frame gone.
TEST_F(DocumentStructureWindowTest, TheAnimationEndsAndTheMainButtonIsResetOnEveryPath)
{
    // `written` is the expected bIsDocStruct, and `message` whether one dialog appears. An empty
    // caption means that the caption is not checked. The same error gives a page with its own
    // caption when a frame had the focus, but a message when none had.
    const struct
    {
        const char* what;
        QVariant answer;
        bool written;
        const char* caption;
        bool message;
    } cases[] = {
        {"a listing", answerFor({}), true, "HTML Document Structure", false},
        {"a listing without elements", answerFor({{"elements", "[]"}}), true, "", true},
        {"a failed build with a frame focused",
         answerFor({{"error", "No root"}, {"frame", true}, {"src", "/left"}}), true, "Cross-Domain Reference",
         false},
        {"a failed build", answerFor({{"error", "No root"}}), true, "", true},
        {"a frame of another origin", answerFor({{"denied", true}}), false, "", false},
        {"an answer that is no listing", QVariant(), false, "", false},
    };
    DocumentStructureWindow structure;
    forEachRow(cases, [&](const auto& c) {
        frmBrowser* window = static_cast<MainWindow&>(*form).CreateBarlessBrowser("about:blank");
        ASSERT_NE(window, nullptr) << c.what;
        window->InitTimer2();
        // One tick by hand shows the button and moves its icon on to 201, so the later return to
        // 200 is a real change.
        window->timTimer2_Timer();
        ASSERT_TRUE(animButton()->isVisible()) << c.what;
        ASSERT_EQ(animIcon(), 201) << c.what;
        // Dialogs add up over the rows, so each row counts from here.
        const qsizetype messages = dialogs.shown().size();

        structure.ShowHtmlStruct(*window, c.answer, form.get());
        ASSERT_TRUE(animationEnded(window)) << c.what;
        EXPECT_FALSE(animButton()->isVisible()) << c.what;
        EXPECT_EQ(animIcon(), 200) << c.what;
        EXPECT_EQ(window->AddressIcon(), 0) << c.what;
        EXPECT_EQ(window->bIsDocStruct, c.written) << c.what;
        if (*c.caption) {
            EXPECT_EQ(window->sFormCaption, c.caption) << c.what;
        }
        EXPECT_EQ(dialogs.shown().size() - messages, c.message ? 1 : 0) << c.what;
    });
}

TEST_F(DocumentStructureWindowTest, TheCommandAnimatesTheNewWindowUntilItsPageIsAnswered)
{
    openPage(htmlPage(kStructurePage));
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    const BrowserRegistry& registry = form->Registry();
    ASSERT_EQ(registry.Browser.Count(), 2);
    frmBrowser* window = registry.Browser.Item(2);
    // The command returns before the page has answered, so the animation is still running at this
    // point.
    EXPECT_TRUE(window->timTimer2.isActive());

    // The fake page answers no listing: logged, and the window stops.
    ASSERT_TRUE(animationEnded(window));
    EXPECT_FALSE(animButton()->isVisible());
    EXPECT_EQ(animIcon(), 200);
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[frmBrowser_ShowHtmlStruct()]"));
}

} // namespace
