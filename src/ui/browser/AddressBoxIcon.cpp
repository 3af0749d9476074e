#include "ui/browser/AddressBoxIcon.h"

#include "platform/ui/ImageManager.h"
#include "ui/browser/BrowserHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QResizeEvent>

AddressBoxIcon::AddressBoxIcon(QLineEdit& box, const BrowserHost& host)
    : QObject(&box), m_box(box), m_host(host), m_action(box.addAction(QIcon(), QLineEdit::LeadingPosition))
{
    m_action->setVisible(false);
    box.installEventFilter(this);
}

void AddressBoxIcon::Set(int iconId)
{
    m_icon = iconId;
    if (m_box.isVisible())
        Draw();
}

bool AddressBoxIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_box && event->type() == QEvent::Show && m_drawn != m_icon)
        Draw();
    return QObject::eventFilter(watched, event);
}

void AddressBoxIcon::Draw()
{
    m_drawn = m_icon;
    const ImageManager* icons = m_host.IconManager();
    m_action->setIcon(icons && m_icon != 0 ? icons->icon(m_icon, false) : QIcon());
    if (m_action->isVisible() == (m_icon != 0))
        return;
    m_action->setVisible(m_icon != 0);
    // The box places its icons and moves its text aside only when it is resized; without this
    // the icon would cover the start of the address until then.
    QResizeEvent relayout(m_box.size(), m_box.size());
    QCoreApplication::sendEvent(&m_box, &relayout);
    m_box.update();
}
