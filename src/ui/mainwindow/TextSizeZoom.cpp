/*
 * Changes the text size and zoom of the active window and sets the check marks of both submenus
 * from it. The level and the zoom live in the window (nTextSize, nZoom), not here, so the two
 * click handlers clear the marks and read them anew. Without an active window the setters do
 * nothing and the submenus stay unchecked.
 */
#include "ui/mainwindow/TextSizeZoom.h"

#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/ZoomSteps.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAction>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 5> kFontSizes = {12, 14, 16, 20, 24};

} // namespace

TextSizeZoom::TextSizeZoom(const BrowserRegistry& registry, const CommandBars& bars)
    : m_registry(registry), m_bars(bars)
{}

int TextSizeZoom::FontSizeOf(int level)
{
    // A level outside the table takes the nearest end: 3 gives 20, 7 gives 24 and -1 gives 12.
    return kFontSizes[size_t(std::clamp(level, 0, int(kFontSizes.size()) - 1))];
}

void TextSizeZoom::SetTextSize(int n)
{
    frmBrowser* window = m_registry.Active();
    if (!window)
        return;
    // A window that has not finished its first page holds no level, which counts as 0.
    int level = window->nTextSize.toInt();
    // Going from level 1 to 4 sends the sizes 16, 20 and 24 in turn; when the level is already n,
    // nothing is sent.
    while (level != n) {
        level += level < n ? 1 : -1;
        window->nTextSize = level;
        window->brwWebBrowser->SetDefaultFontSize(FontSizeOf(level));
    }
}

void TextSizeZoom::SetZoom(int nZ)
{
    if (frmBrowser* window = m_registry.Active())
        window->SetZoomFactor(nZ);
}

void TextSizeZoom::mn_Textsize_Click()
{
    for (int id = MainCommand::TextLargest; id <= MainCommand::TextSmallest; ++id)
        if (QAction* item = m_bars.FindControl(id))
            item->setChecked(false);
    const frmBrowser* window = m_registry.Active();
    if (!window)
        return;
    bool ok = true;
    // An unset level counts as 0, as in SetTextSize; a value that is not a number leaves every
    // item unchecked.
    const int level = window->nTextSize.isValid() ? window->nTextSize.toInt(&ok) : 0;
    if (!ok || level < 0 || level > MainCommand::TextSmallest - MainCommand::TextLargest)
        return;
    // The ids run from largest to smallest, against the levels: level 0 checks TextSmallest, level
    // 1 the id just before it.
    if (QAction* item = m_bars.FindControl(MainCommand::TextSmallest - level))
        item->setChecked(true);
}

void TextSizeZoom::mn_Zoom_Click()
{
    for (int id = MainCommand::Zoom100; id < MainCommand::Zoom100 + int(kZoomSteps.size()); ++id)
        if (QAction* item = m_bars.FindControl(id))
            item->setChecked(false);
    const frmBrowser* window = m_registry.Active();
    if (!window)
        return;
    // The menu ids follow the order of kZoomSteps, so step i belongs to Zoom100 + i. A zoom that
    // is not among the steps checks nothing.
    for (size_t i = 0; i < kZoomSteps.size(); ++i)
        if (kZoomSteps[i] == window->nZoom)
            if (QAction* item = m_bars.FindControl(MainCommand::Zoom100 + int(i)))
                item->setChecked(true);
}
