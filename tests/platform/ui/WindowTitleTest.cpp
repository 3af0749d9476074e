#include "platform/ui/WindowTitle.h"
#include "WaitFor.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

// The toolkit's message boxes size themselves to their text; a short text under a long title
// would leave the title cut by the window manager.
TEST(WindowTitle, MessageBoxesAndTheLogInDialogAreAsWideAsTheirTitle)
{
    const QString titles[] = {"Message", "Search Engine File of the Search Bar and the Search Page",
                              "JavaScript - http://127.0.0.1:40123"};
    for (const QString& title : titles) {
        int width = 0;
        QWidget context;
        answerWhenShown<QMessageBox>(&context, [&](QMessageBox& box) {
            width = box.width();
            box.accept();
        });
        ShowMessage(nullptr, QMessageBox::Information, title, "Ok.");
        EXPECT_GE(width, WindowTitle::WholeTitleWidth(title)) << title.toStdString();

        answerWhenShown<QDialog>(&context, [&](QDialog& dialog) {
            width = dialog.width();
            dialog.reject();
        });
        QString user, password;
        Dialogs::current().logIn(nullptr, title, "Who?", user, password);
        EXPECT_GE(width, WindowTitle::WholeTitleWidth(title)) << title.toStdString();
    }
    EXPECT_GT(WindowTitle::WholeTitleWidth("A longer title"), WindowTitle::WholeTitleWidth("Short"));
}

// A caption stays on one line: every line break, line or paragraph separator, tab and other
// control character is a space; any other character, and the bound, stay as Bounded keeps them.
TEST(WindowTitle, ACaptionIsBoundedAndOnOneLine)
{
    const qsizetype limit = WindowTitle::kLongestTitle;
    struct Case
    {
        const char* name;
        QString text;
        QString caption;
    };
    const Case cases[] = {
        {"plain", "Plain title", "Plain title"},
        {"line separator", QString::fromUtf16(u"One\u2028Two"), "One Two"},
        {"paragraph separator", QString::fromUtf16(u"One\u2029Two"), "One Two"},
        {"next line", QString::fromUtf16(u"One\u0085Two"), "One Two"},
        {"line breaks and a tab", "One\r\nTwo\tThree\nFour\rFive", "One  Two Three Four Five"},
        {"other control characters", QString::fromUtf16(u"a\u0001b\u001bc\u007fd\u009fe"), "a b c d e"},
        {"other scripts and spaces kept", QString::fromUtf16(u"\u00dcn\u00efcode\u00a0\u2603 \u05e9"),
         QString::fromUtf16(u"\u00dcn\u00efcode\u00a0\u2603 \u05e9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowTitle::Caption(c.text), c.caption);
    }
    // A megabyte of line breaks: the bound's worth of spaces.
    const QString breaks = WindowTitle::Caption(QString(1 << 20, u'\n'));
    EXPECT_EQ(breaks.size(), limit);
    EXPECT_EQ(breaks.count(u' '), limit);
}

// A title is kept up to the limit and cut there, never between the two halves of a character
// outside the basic plane (an emoji would become an unpaired half).
TEST(WindowTitle, ATitleIsKeptUpToTheLimitAndCutWhole)
{
    const qsizetype limit = WindowTitle::kLongestTitle;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case
    {
        QString text;
        QString kept;
    };
    for (const Case& c : {Case{"Short", "Short"}, Case{QString(limit, 'a'), QString(limit, 'a')},
                          Case{QString(1 << 20, 'a'), QString(limit, 'a')},
                          Case{QString(limit - 1, 'a') + emoji, QString(limit - 1, 'a')},
                          Case{QString(limit - 2, 'a') + emoji + "b", QString(limit - 2, 'a') + emoji}}) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(WindowTitle::Bounded(c.text), c.kept);
    }
}
