#include "platform/ui/ModalDialog.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// A shown main window, as the program has one once it has started.
class ModalDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mainWindow.setWindowTitle("main");
        mainWindow.show();
        ASSERT_TRUE(waitFor([&] { return mainWindow.isVisible(); }));
    }

    QWidget mainWindow;
};

// What a dialog run modal saw of its owner while it was open.
struct Seen
{
    bool shown = false;
    QWidget* ownerWindow = nullptr;
    bool ownerShown = false;
};

int runAndLook(QDialog& dialog, Seen& seen)
{
    QTimer::singleShot(0, &dialog, [&] {
        seen.shown = dialog.isVisible();
        seen.ownerWindow = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        seen.ownerShown =
            seen.ownerWindow && seen.ownerWindow->isVisible() && !seen.ownerWindow->isMinimized();
        dialog.accept();
    });
    return ModalDialog::RunModal(dialog);
}

// Whatever the dialog was made for, it runs over a window on the screen: a hidden part of a
// shown window, a window not shown yet or none at all all give the shown window; a minimised
// owner is brought back.
TEST_F(ModalDialogTest, ADialogRunsOverAShownWindowWhateverItWasMadeFor)
{
    QWidget hiddenPart(&mainWindow);
    hiddenPart.hide();
    QWidget notShownYet;
    QWidget shownPart(&mainWindow);
    shownPart.show();
    const struct
    {
        const char* madeFor;
        QWidget* owner;
        QWidget* expectedOwnerWindow;
    } cases[] = {
        {"the shown window", &mainWindow, &mainWindow},
        {"a shown part of it", &shownPart, &mainWindow},
        {"a hidden part of it", &hiddenPart, &mainWindow},
        {"a window not shown yet", &notShownYet, &mainWindow},
        {"no window", nullptr, &mainWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.madeFor);
        QDialog dialog(c.owner);
        Seen seen;
        EXPECT_EQ(runAndLook(dialog, seen), QDialog::Accepted);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.ownerWindow, c.expectedOwnerWindow);
        EXPECT_TRUE(seen.ownerShown);
    }

    // A part that is shown stays the dialog's parent: its code may reach it there.
    QDialog ofPart(&shownPart);
    Seen seen;
    runAndLook(ofPart, seen);
    EXPECT_EQ(ofPart.parentWidget(), &shownPart);

    mainWindow.showMinimized();
    QDialog overMinimised(&mainWindow);
    runAndLook(overMinimised, seen);
    EXPECT_TRUE(seen.ownerShown);
    EXPECT_FALSE(mainWindow.isMinimized());
}

// Notices are shown in a later turn of the event loop, once their owner is on the screen, after
// the code holding them back has ended and no other dialog is open, one after the other in the
// order told; one whose owner went is shown over the shown window.
TEST_F(ModalDialogTest, NoticesWaitForTheirOwnerTheHoldAndOpenDialogsAndKeepTheirOrder)
{
    QStringList told;
    QList<QWidget*> owners;
    const auto notice = [&](const QString& name) {
        return [&, name](QWidget* owner) {
            told.append(name);
            owners.append(owner);
            // A notice shown while this one is open would come inside it.
            settle();
        };
    };

    QWidget panel;
    {
        const Notices::Hold filling;
        Notices::WhenShown(&panel, notice("panel"));
        Notices::WhenShown(&mainWindow, notice("first"));
        Notices::WhenShown(&mainWindow, notice("second"));
        settle();
        EXPECT_EQ(told, QStringList()) << "nothing inside the hold";
    }
    EXPECT_TRUE(waitFor([&] { return told.size() == 2; }));
    EXPECT_EQ(told, QStringList({"first", "second"}));
    EXPECT_TRUE(Notices::Pending()) << "the panel's notice waits for the panel";

    panel.show();
    EXPECT_TRUE(waitFor([&] { return told.size() == 3; }));
    EXPECT_EQ(owners.value(2), &panel);
    panel.hide();

    auto gone = std::make_unique<QWidget>();
    Notices::WhenShown(gone.get(), notice("gone"));
    gone.reset();
    EXPECT_TRUE(waitFor([&] { return told.size() == 4; }));
    EXPECT_EQ(owners.value(3), &mainWindow);

    // An open dialog first ends.
    QDialog open(&mainWindow);
    bool toldWhileOpen = true;
    QTimer::singleShot(0, &open, [&] {
        Notices::WhenShown(&mainWindow, notice("after the dialog"));
        settle();
        toldWhileOpen = told.contains("after the dialog");
        open.accept();
    });
    ModalDialog::RunModal(open);
    EXPECT_FALSE(toldWhileOpen);
    EXPECT_TRUE(waitFor([&] { return told.contains("after the dialog"); }));
    EXPECT_FALSE(Notices::Pending());
}

} // namespace
