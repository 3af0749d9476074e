#include "ScriptedDialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The messages of the failures the step reports, kept from the test's own result.
template <typename Step> std::vector<std::string> failuresOf(Step step)
{
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        step();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.push_back(failures.GetTestPartResult(i).message());
    return messages;
}

void showBox(const QString& title, const QString& text)
{
    Dialogs::current().messageBox(nullptr, QMessageBox::Warning, title, text, QMessageBox::Ok,
                                  QMessageBox::Ok);
}

} // namespace

// A test that reads a box that did not come fails, in words that name the box it expected and
// the boxes that came, and goes on: the box it reads says that none was shown.
TEST(ScriptedDialogsTest, ABoxThatDidNotComeIsAFailureInWordsNotACrash)
{
    ScriptedDialogs dialogs;
    QString title;
    std::vector<std::string> failures = failuresOf([&] { title = dialogs.shown().last().title; });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.at(0),
                ::testing::HasSubstr("Expected the last message box shown, but none was shown"));
    EXPECT_EQ(title, "(no message box was shown)");

    showBox("Message", "the one box");
    EXPECT_EQ(dialogs.shown().last().text, "the one box");
    failures = failuresOf([&] { title = dialogs.shown()[1].title; });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.at(0),
                ::testing::HasSubstr("Expected number 2 message box shown, but 1 was shown:\n  "
                                     "\"Message\": \"the one box\""));
    EXPECT_EQ(title, "(no message box was shown)");

    failures = failuresOf([&] { title = dialogs.openFileAsked().first().title; });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.at(0),
                ::testing::HasSubstr("Expected the first open-file dialog shown, but none was shown"));
}

// A signal read that did not come fails the same way, naming the signal and the ones that came,
// and the arguments read are as many as the signal has, none valid.
TEST(RecordedSignalsTest, ASignalThatDidNotComeIsAFailureInWordsNotACrash)
{
    QObject object;
    RecordedSignals renamed(&object, &QObject::objectNameChanged);
    QVariant name = "before";
    std::vector<std::string> failures = failuresOf([&] { name = renamed.first().at(0); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.at(0),
                ::testing::HasSubstr("Expected the first \"objectNameChanged(QString)\" signal "
                                     "emitted, but none was emitted"));
    EXPECT_FALSE(name.isValid()) << "the stand-in's argument";

    object.setObjectName("one");
    failures = failuresOf([&] { name = renamed[1].at(0); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.at(0),
                ::testing::HasSubstr("Expected number 2 \"objectNameChanged(QString)\" signal "
                                     "emitted, but 1 was emitted:\n  (QVariant(QString, \"one\"))"));
    EXPECT_EQ(renamed.takeFirst().at(0), "one");
    failures = failuresOf([&] { name = renamed.takeFirst().at(0); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.at(0),
                ::testing::HasSubstr("Expected the first \"objectNameChanged(QString)\" signal "
                                     "emitted, but none was emitted"));
}

// A list that is not recorded by the tests themselves is checked before it is read by position.
TEST(HoldsEntriesTest, AListTooShortToReadSaysWhatWasExpectedAndWhatWasSeen)
{
    EXPECT_TRUE(holdsEntries(QStringList{"a", "b"}, 2, "log line"));
    EXPECT_EQ(std::string(holdsEntries(QStringList{}, 1, "log line").message()),
              "expected 1 log line(s) or more, saw none");
    EXPECT_EQ(std::string(holdsEntries(QList<int>{7}, 2, "open window").message()),
              "expected 2 open window(s) or more, saw 1");
}
