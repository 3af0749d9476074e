#include "platform/web/FakeWebBrowserControl.h"

#include <gtest/gtest.h>

TEST(FakeWebBrowserControl, RecordsTheCallsAndReturnsTheReceiversAnswers)
{
    FakeWebBrowserControl control;
    FakeWebBrowserControl popup;
    QObject::connect(&control, &AbstractWebBrowserControl::BeforeNavigate2,
                     [](const QString& url, bool, bool, bool& cancel) { cancel = url.startsWith("block:"); });
    QObject::connect(&control, &AbstractWebBrowserControl::NewWindow2,
                     [&popup](AbstractWebBrowserControl*& ppDisp, bool&) { ppDisp = &popup; });

    control.Navigate("http://a.example/");
    control.GoBack();
    control.Refresh(true);
    AbstractWebBrowserControl* granted = nullptr;

    EXPECT_EQ(control.calls, (QStringList{"Navigate http://a.example/", "GoBack", "Refresh completely"}));
    EXPECT_TRUE(control.raiseBeforeNavigate2("block:this"));
    EXPECT_FALSE(control.raiseBeforeNavigate2("http://b.example/"));
    EXPECT_FALSE(control.raiseNewWindow2(&granted));
    EXPECT_EQ(granted, &popup);
}
