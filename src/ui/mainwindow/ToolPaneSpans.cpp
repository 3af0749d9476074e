/*
 * Keeps one span for each orientation rather than for each side: left and right share Width, top
 * and bottom share Height. Reading and writing both go through spanValue for the place and use the
 * same upper limit, so a span Keep accepts is one SpanAt can give back.
 */
#include "ui/mainwindow/ToolPaneSpans.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/settings/cRegistry.h"

namespace {

const QString kToolPaneKey = QStringLiteral("Software\\Vantrel\\ToolPane");
// Wider or higher than any screen: a value from elsewhere, not a pane's.
constexpr int kLargestSpan = 10000;

cRegistry spanValue(Qt::DockWidgetArea area)
{
    cRegistry value;
    value.setClassKey(cRegistry::HKEY_CURRENT_USER);
    value.setSectionKey(kToolPaneKey);
    value.setValueKey(ToolPaneSpans::IsSideways(area) ? QStringLiteral("Width") : QStringLiteral("Height"));
    return value;
}

} // namespace

bool ToolPaneSpans::IsSideways(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

int ToolPaneSpans::SpanAt(Qt::DockWidgetArea area)
{
    const int first = IsSideways(area) ? kFirstWidth : kFirstHeight;
    cRegistry value = spanValue(area);
    value.setDefault(first);
    bool ok = false;
    const int span = value.Value().toInt(&ok);
    // Text that is no number, zero, a negative or anything over 10000 gives the first size: a
    // stored 0 reads as 220 at the left and 400 at the top.
    return ok && span > 0 && span <= kLargestSpan ? span : first;
}

void ToolPaneSpans::Keep(Qt::DockWidgetArea area, int span)
{
    // A missing value reads as the first size, so a pane still 220 wide is not written.
    if (span <= 0 || span > kLargestSpan || span == SpanAt(area))
        return;
    AppInit::RunLogged(QStringLiteral("ToolPaneSpans.Keep()"), [&] {
        cRegistry value = spanValue(area);
        value.setValueType(cRegistry::REG_DWORD);
        value.setValue(span);
    });
}
