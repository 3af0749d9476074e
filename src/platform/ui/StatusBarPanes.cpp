/*
 * Creates a status bar's labels and keeps them as id and label pairs in the order they were added.
 * Text changes find their label by id, and an id without a pane is ignored.
 */
#include "platform/ui/StatusBarPanes.h"

#include "platform/ui/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

StatusBarPanes::StatusBarPanes(QStatusBar* bar) : m_bar(bar) {}

QLabel* StatusBarPanes::AddPane(int id)
{
    // Panes show addresses, titles and messages from pages and later starts.
    auto* pane = PlainText::Label(new QLabel(m_bar));
    auto* layout = new QHBoxLayout(pane);
    // Without margins, a widget put in the pane can use the label's whole area.
    layout->setContentsMargins(0, 0, 0, 0);
    if (id == kMessagePane) {
        pane->setText(m_idleText);
        m_bar->addWidget(pane, 1);
    } else {
        m_bar->addPermanentWidget(pane);
    }
    m_panes.append({id, pane});
    return pane;
}

QLabel* StatusBarPanes::FindPane(int id) const
{
    // If an id was added twice, the pane added first is found.
    for (const auto& [paneId, pane] : m_panes) {
        if (paneId == id)
            return pane;
    }
    return nullptr;
}

QList<int> StatusBarPanes::paneIds() const
{
    QList<int> ids;
    for (const auto& pane : m_panes)
        ids.append(pane.first);
    return ids;
}

void StatusBarPanes::SetIdleText(const QString& text)
{
    m_idleText = text;
    // Only an empty pane is filled at once, so a message on show is not overwritten.
    if (QLabel* message = FindPane(kMessagePane); message && message->text().isEmpty())
        message->setText(text);
}

void StatusBarPanes::SetPaneText(int id, const QString& text)
{
    if (QLabel* pane = FindPane(id))
        pane->setText(text.isEmpty() && id == kMessagePane ? m_idleText : text);
}
