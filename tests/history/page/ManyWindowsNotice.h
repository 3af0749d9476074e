#pragma once

#include "WaitFor.h"
#include "app/settings/PreferExt.h"
#include "pagetools/frmHinweis.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <functional>

// A panel page that opens one window per checked row, eleven rows at hand: eleven checked ask
// with the notice before many windows while it is switched on (OK opens them, Cancel none), ten
// open at once, and so do eleven with the notice off.
inline void expectNoticeBeforeManyWindows(PreferExt& settings,
                                          const std::function<void(int count)>& checkFirst,
                                          const std::function<void()>& openChecked,
                                          const std::function<int()>& windowCount)
{
    const struct
    {
        const char* name;
        int checked;
        bool noticeOn;
        bool ok;
        bool noticeShown;
        int opened;
    } cases[] = {
        {"eleven, OK", 11, true, true, true, 11},
        {"eleven, Cancel", 11, true, false, true, 0},
        {"ten", 10, true, true, false, 10},
        {"eleven, notice off", 11, false, true, false, 11},
    };
    for (const auto& c : cases) {
        settings.setAlwaysShowClue(c.noticeOn ? 1 : 0);
        checkFirst(c.checked);
        QString noticeText;
        QObject answers;
        answerWhenShown<frmHinweis>(&answers, [&](frmHinweis& notice) {
            noticeText = notice.Label1->text();
            (c.ok ? notice.Command1 : notice.Command2)->click();
        });
        const int before = windowCount();
        openChecked();
        settle();
        EXPECT_EQ(!noticeText.isEmpty(), c.noticeShown) << c.name;
        if (c.noticeShown) {
            EXPECT_TRUE(noticeText.startsWith("There are 11 Links."))
                << c.name << ' ' << qPrintable(noticeText);
        }
        EXPECT_EQ(windowCount() - before, c.opened) << c.name;
    }
}
