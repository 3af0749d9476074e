/*
 * Checks a browser window's timed reload: the interval in seconds, the timer that runs on it, what
 * a tick or a refresh does, and the dialog that sets it. The window runs on a fake control whose
 * list of calls shows the reloads asked for, while the recorder notes the feed collections. Tests
 * change the host's active flag and count to steer what a refresh does. The dialog tests go
 * through SetRefreshInterval, which returns only after the dialog has closed, and then read the
 * seconds and the timer back from the window.
 */
#include "ui/browser/AutoRefresh.h"
#include "../FakeControl.h"
#include "../RecordingServices.h"
#include "AppFixture.h"
#include "RecordingBrowserHost.h"
#include "WaitFor.h"
#include "platform/ui/WindowTitle.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/browser/frmRefresh.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

class AutoRefreshTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The factory has to be in place before the window is made, or the window would not get
        // the fake control that control() reads.
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        recorder.install(wiring.services());
        window = std::make_unique<frmBrowser>(&host, wiring.services());
        window->show();
        // Calls made while the window was built and shown are dropped, so a test compares only its
        // own.
        control().calls.clear();
    }

    FakeWebBrowserControl& control() const { return fakeControl(window.get()); }

    // Runs SetRefreshInterval while action works the open dialog, then closes it by its close box.
    void chooseInterval(const std::function<void(frmRefresh&)>& action)
    {
        // SetRefreshInterval blocks while the dialog is open, so the work is queued first and runs
        // from the dialog's own event loop. Capturing action by reference holds because this
        // function is still waiting then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmRefresh*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
            dialog->close();
        });
        window->SetRefreshInterval();
    }

    ProgramWiring wiring;
    RecordingServices recorder;
    RecordingBrowserHost host;
    // Declared last so that it is destroyed first: it was made with a pointer to host and with the
    // services of wiring.
    std::unique_ptr<frmBrowser> window;
};

TEST_F(AutoRefreshTest, TheIntervalRunsTheTimerInWholeSeconds)
{
    // 65 seconds is the last entry the dialog offers; the timer counts in milliseconds, so it
    // becomes 65000.
    for (const auto& [seconds, interval] : {std::pair{1, 1000}, std::pair{10, 10000}, std::pair{65, 65000}}) {
        window->AutomaticRefresh().SetSeconds(seconds);
        EXPECT_TRUE(window->AutomaticRefresh().Timer().isActive()) << seconds;
        EXPECT_EQ(window->AutomaticRefresh().Timer().interval(), interval) << seconds;
    }
    // Zero means no refresh and stops the timer that the 65 seconds left running.
    window->AutomaticRefresh().SetSeconds(0);
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
}

TEST_F(AutoRefreshTest, ATickReloadsOnlyTheActiveWindowCompletelyButAlwaysRestartsThePoll)
{
    window->AutomaticRefresh().SetSeconds(1);
    // The poll is stopped by hand, so finding it active afterwards shows that the tick started it.
    // The tick is called directly, which spares the test a wait of a second.
    window->timTimer.stop();
    window->AutomaticRefresh().timRefresh_Timer();
    EXPECT_EQ(control().calls, QStringList({"Timed refresh completely"}));
    EXPECT_TRUE(window->timTimer.isActive());

    // In an inactive window the same tick asks the control for nothing, yet the poll must run
    // again.
    host.active = false;
    control().calls.clear();
    window->timTimer.stop();
    window->AutomaticRefresh().timRefresh_Timer();
    EXPECT_TRUE(control().calls.isEmpty());
    EXPECT_TRUE(window->timTimer.isActive());
}

TEST_F(AutoRefreshTest, RefreshPageReloadsByWindowKind)
{
    host.active = false;
    // The two calls differ only in their first argument and together give one Refresh, so that
    // argument decides whether an inactive window reloads.
    window->RefreshPage(false, false);
    window->RefreshPage(true, false);
    EXPECT_EQ(control().calls, QStringList({"Refresh"}));

    // A feed window collects its feed again through the services instead of reloading the control,
    // whose list therefore stays at the one Refresh from above.
    window->bIsXmlFeed = true;
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    host.active = true;
    window->RefreshPage(false, true);
    EXPECT_EQ(recorder.callsStartingWith("CollectXmlFeed"),
              QStringList({"CollectXmlFeed http://127.0.0.1/feed.xml"}));
    EXPECT_EQ(control().calls.size(), 1);

    // With a host count of 0 the feed is not collected, even with both arguments true: the
    // recorder still holds just the earlier call.
    host.count = 0;
    window->RefreshPage(true, true);
    EXPECT_EQ(recorder.callsStartingWith("CollectXmlFeed").size(), 1);
}

TEST_F(AutoRefreshTest, TheDialogWithoutRefreshFoldsToItsCheckBoxWithThreePreselected)
{
    frmRefresh dialog(0);
    EXPECT_GE(dialog.width(), WindowTitle::WholeTitleWidth(dialog.windowTitle()));
    EXPECT_TRUE(dialog.IsFolded());
    EXPECT_FALSE(dialog.Check1->isChecked());
    // The entries count from 1, so index 64 holds "65" and a wanted number of seconds sits at that
    // number minus one.
    EXPECT_EQ(dialog.Combo2->count(), 65);
    EXPECT_EQ(dialog.Combo2->itemText(64), "65");
    EXPECT_EQ(dialog.Combo2->currentText(), "3");
    // The preselected 3 does not count while the check box is clear.
    EXPECT_EQ(dialog.Seconds(), 0);
    // Folded, the row of seconds is hidden and the Close button stands below the check box.
    EXPECT_FALSE(dialog.Combo2->isVisibleTo(&dialog));
    // The dialog is not shown in this test, so isVisible would be false here; isVisibleTo tells
    // whether the button would appear along with the dialog.
    EXPECT_TRUE(dialog.CloseButton->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.CloseButton->text(), "&Close");
    EXPECT_TRUE(dialog.rect().contains(dialog.CloseButton->geometry()));
    EXPECT_GT(dialog.CloseButton->y(), dialog.Check1->geometry().bottom());
    const int foldedHeight = dialog.height();

    // Ticking the box unfolds the dialog and makes the preselected 3 the interval.
    dialog.Check1->setChecked(true);
    EXPECT_FALSE(dialog.IsFolded());
    EXPECT_GT(dialog.height(), foldedHeight);
    EXPECT_EQ(dialog.Seconds(), 3);
}

TEST_F(AutoRefreshTest, TheDialogOnARefreshingWindowOpensUnfoldedWithItsInterval)
{
    frmRefresh dialog(10);
    EXPECT_FALSE(dialog.IsFolded());
    EXPECT_TRUE(dialog.Check1->isChecked());
    EXPECT_EQ(dialog.Combo2->currentText(), "10");
    EXPECT_EQ(dialog.Seconds(), 10);

    // Each text of the row is shown whole, and nothing of it overlaps or leaves the dialog.
    const auto labels = dialog.findChildren<QLabel*>();
    // Stops the test when the labels are not found, as the loop below would pass on an empty list.
    ASSERT_EQ(labels.size(), 2);
    for (const QLabel* label : labels) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_FALSE(label->geometry().intersects(dialog.Combo2->geometry())) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), dialog.width()) << label->text().toStdString();
    }
}

TEST_F(AutoRefreshTest, ClosingTheDialogAppliesWhatItShows)
{
    chooseInterval([](frmRefresh& dialog) {
        dialog.Check1->setChecked(true);
        // Index 9 is the entry "10", which gives 10 seconds and a timer interval of 10000.
        dialog.Combo2->setCurrentIndex(9);
    });
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 10);
    EXPECT_TRUE(window->AutomaticRefresh().Timer().isActive());
    EXPECT_EQ(window->AutomaticRefresh().Timer().interval(), 10000);

    // Escape applies as the close box does: a cleared check box switches the refresh off.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmRefresh*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Combo2->currentText(), "10");
        dialog->Check1->setChecked(false);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The queued work above runs inside this call, on a dialog that opens with the 10 seconds
    // applied before.
    window->SetRefreshInterval();
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
}

TEST_F(AutoRefreshTest, TheDialogStandsCentredOnItsWindowAndItsCloseButtonApplies)
{
    window->resize(900, 600);
    window->move(150, 100);
    // The new size and place have to take effect before the dialog opens, since it is centred on
    // them.
    settle();
    // Both are filled in while the dialog is open, as the test has no hold on it after
    // chooseInterval returns.
    QPoint dialogCentre;
    QRect button;
    chooseInterval([&](frmRefresh& dialog) {
        dialogCentre = dialog.geometry().center();
        dialog.Check1->setChecked(true);
        dialog.Combo2->setCurrentIndex(19);
        button = dialog.CloseButton->geometry();
        EXPECT_TRUE(dialog.rect().contains(button));
        EXPECT_GT(button.top(), dialog.Combo2->geometry().bottom());
        dialog.CloseButton->click();
    });
    const QPoint windowCentre = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).center();
    // The distance is the sum of both directions, so 2 pixels across and 2 down still pass.
    EXPECT_LE((dialogCentre - windowCentre).manhattanLength(), 4);
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 20);
    EXPECT_EQ(window->AutomaticRefresh().Timer().interval(), 20000);
}

TEST_F(AutoRefreshTest, TheStopCommandClearsTheInterval)
{
    window->AutomaticRefresh().SetSeconds(5);
    // Stop clears the interval itself and not just the timer, so the dialog opened next starts
    // with its box clear and closing it applies 0 again.
    window->StopAll();
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
    chooseInterval([](frmRefresh& dialog) { EXPECT_FALSE(dialog.Check1->isChecked()); });
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
}

TEST_F(AutoRefreshTest, StoppingTheWindowsTimersKeepsTheInterval)
{
    window->AutomaticRefresh().SetSeconds(5);
    // Here only the timer stops while the 5 seconds stay. The dialog therefore opens with them,
    // and closing it unchanged starts the timer again.
    window->DisableAllTimers();
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 5);
    chooseInterval([](frmRefresh& dialog) {
        EXPECT_TRUE(dialog.Check1->isChecked());
        EXPECT_EQ(dialog.Combo2->currentText(), "5");
    });
    EXPECT_TRUE(window->AutomaticRefresh().Timer().isActive());
}
