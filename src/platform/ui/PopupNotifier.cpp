/*
 * Shows a list of text labels in a frameless window that places itself by its bottom-right corner
 * and hides when a timer runs out. Items and their labels are kept in two lists of the same order,
 * so both must change together. Show starts the slide and the close timer, and Close stops both.
 */
#include "platform/ui/PopupNotifier.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

PopupNotifier::PopupNotifier(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_closeTimer(new QTimer(this)), m_slide(new QPropertyAnimation(this, "geometry", this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &PopupNotifier::Close);
}

void PopupNotifier::RemoveAllItems()
{
    // An item may be emptied from its own click: its label goes once that click is over.
    for (QLabel* label : std::as_const(m_labels)) {
        // Deletion waits for the event loop, so hiding keeps the old label from showing among new
        // items until then.
        label->hide();
        label->deleteLater();
    }
    m_labels.clear();
    m_items.clear();
}

void PopupNotifier::AddItem(const Item& item)
{
    auto* label = new QLabel(this);
    label->setGeometry(item.rect);
    label->setAlignment(item.alignment);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::ToolTipText);
    if (item.hyperlink) {
        // Captions may come from outside (a server name): never read as markup.
        label->setTextFormat(Qt::RichText);
        label->setText("<a href=\"#\">" + item.caption.toHtmlEscaped() + "</a>");
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The id is captured by value because the item reference ends with this call.
        connect(label, &QLabel::linkActivated, this, [this, id = item.id] { Q_EMIT ItemClick(id); });
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(item.caption);
    }
    // A child added to a window already on screen stays hidden until it is shown.
    label->show();
    m_items.append(item);
    m_labels.append(label);
}

QLabel* PopupNotifier::itemLabel(int id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id)
            return m_labels[i];
    }
    return nullptr;
}

void PopupNotifier::setTransparency(int alpha)
{
    m_transparency = qBound(0, alpha, 255);
    setWindowOpacity(m_transparency / 255.0);
}

void PopupNotifier::Show(const QPoint& bottomRight)
{
    m_slide->stop();
    // With the size 215 x 110 and the point (1000, 800), the popup starts at (785, 690).
    const QRect target(bottomRight - QPoint(m_size.width(), m_size.height()), m_size);
    if (m_animation == AnimationSlide && m_animationMs > 0) {
        // Grows upwards from the corner's edge, uncovering the items as it rises.
        m_slide->setDuration(m_animationMs);
        m_slide->setStartValue(QRect(target.left(), target.bottom(), target.width(), 1));
        m_slide->setEndValue(target);
        setGeometry(m_slide->startValue().toRect());
        show();
        m_slide->start();
    } else {
        setGeometry(target);
        show();
    }
    // The time counts from here, so the slide is part of it; a second Show starts it afresh.
    m_closeTimer->start(m_showMs);
}

void PopupNotifier::Close()
{
    m_closeTimer->stop();
    m_slide->stop();
    hide();
}
