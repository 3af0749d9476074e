/*
 * Holds two progress bars, one per look, and moves the chosen one into the pane while the other
 * waits hidden under the owner. Attach must supply the pane and the button first; until then the
 * calls that need them do nothing, whereas SetBar works from construction on.
 */
#include "ui/mainwindow/ProgressDisplay.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/PlainText.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>

namespace {

constexpr int kProgressPaneWidth = 110;

} // namespace

ProgressDisplay::ProgressDisplay(QWidget& owner, CommandBars& bars)
    : ProgressBar1(new QProgressBar(&owner)), ProgressBar2(new QProgressBar(&owner)), m_owner(owner),
      m_bars(bars)
{
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setTextVisible(false);
        bar->hide();
    }
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
}

void ProgressDisplay::Attach(QLabel* pane, QAction* animButton)
{
    m_pane = pane;
    m_animButton = animButton;
}

void ProgressDisplay::ShowBarOfLook(bool suite)
{
    if (!m_pane)
        return;
    // The pane stays hidden after the exchange until SetPaneVisible shows it.
    m_pane->hide();
    QProgressBar* shown = suite ? ProgressBar1 : ProgressBar2;
    QProgressBar* other = suite ? ProgressBar2 : ProgressBar1;
    if (m_pane->layout())
        m_pane->layout()->removeWidget(other);
    other->setParent(&m_owner);
    other->hide();
    if (shown->parentWidget() != m_pane) {
        shown->setParent(m_pane);
        if (m_pane->layout())
            m_pane->layout()->addWidget(shown);
    }
    // setParent hides a widget, so the bar has to be shown again after the move.
    shown->show();
    m_pane->setFixedWidth(kProgressPaneWidth);
}

void ProgressDisplay::SetPaneVisible(bool visible)
{
    if (m_pane)
        m_pane->setVisible(visible);
}

void ProgressDisplay::SetBar(bool suiteBar, int max, int value)
{
    QProgressBar* bar = suiteBar ? ProgressBar1 : ProgressBar2;
    // The range goes first, because QProgressBar ignores a value outside it: with an old range of
    // 0 to 10, a value of 50 would be lost. A max of 0 gives the busy display.
    bar->setRange(0, max);
    bar->setValue(value);
}

void ProgressDisplay::SetAnimButtonIcon(int iconId)
{
    if (m_animButton)
        m_bars.setIconId(m_animButton, iconId);
}

void ProgressDisplay::SetAnimButtonToolTip(const QString& toolTip)
{
    if (m_animButton)
        m_animButton->setToolTip(PlainText::ToolTip(toolTip));
}

void ProgressDisplay::SetAnimButtonVisible(bool visible)
{
    if (m_animButton)
        m_animButton->setVisible(visible);
}
