#include "ui/toolpanel/frmTools.h"

#include "app/UiText.h"
#include "platform/ui/VisualThemes.h"

#include <QKeyEvent>

namespace {

// By page index: the panel's tool number and the UI text of the page's caption.
constexpr int kPageTools[] = {1, 4, 2, 3, 5, 6};
constexpr int kPageCaptions[] = {301, 1550, 302, 1500, 1580, 1144};
constexpr int kPageCount = 6;

int pageOfTool(int tool)
{
    for (int page = 0; page < kPageCount; ++page) {
        if (kPageTools[page] == tool)
            return page;
    }
    return -1;
}

} // namespace

frmTools::frmTools(HostFlags flags, QWidget* parent) : QWidget(parent), m_flags(flags)
{
    m_flags.bToolWinBusy = true;
    setFocusPolicy(Qt::StrongFocus);
    SelectToolTab();
    UpdateVisualStyle();
    m_flags.bToolWinBusy = false;
}

frmTools::~frmTools()
{
    m_flags.bIsOpenBook = false;
    m_flags.bToolWinBusy = false;
    nCurrentTool = 0;
}

int frmTools::ToolOfPage(int page)
{
    return page >= 0 && page < kPageCount ? kPageTools[page] : 0;
}

int frmTools::CaptionTextOfPage(int page)
{
    return page >= 0 && page < kPageCount ? kPageCaptions[page] : 0;
}

void frmTools::SelectToolTab()
{
    m_selectedPage = pageOfTool(nCurrentTool);
    m_flags.bIsOpenHistory = nCurrentTool == 2;
}

void frmTools::ShowToolT(int page)
{
    if (page < 0 || page >= kPageCount)
        return;
    // A pane title has no access keys.
    m_caption = QString(AppInit::UIText(kPageCaptions[page])).remove(QLatin1Char('&'));
    setWindowTitle(m_caption);
    nCurrentTool = kPageTools[page];
    m_selectedPage = page;
    Q_EMIT captionChanged(m_caption);
}

void frmTools::UpdateVisualStyle()
{
    setPalette(VisualThemes::paletteOf(VisualThemes::nVisualStyle()));
}

void frmTools::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}
