/*
 * Lays out two menu bars and a tool bar as one row and sends each control to the part that draws
 * it. A control sits in the row's own action list and in one part; alignRight changes the part but
 * not the row's list.
 */
#include "platform/ui/MenuBarRow.h"

#include "platform/ui/CommandBarStyle.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidgetAction>

namespace {

QMenuBar* newMenuBar(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    // The row is one widget of the window; a desktop's global menu would take only its menus.
    bar->setNativeMenuBar(false);
    return bar;
}

} // namespace

MenuBarRow::MenuBarRow(QWidget* parent)
    : QWidget(parent), m_menus(newMenuBar(this)), m_buttons(new QToolBar(this)),
      m_rightMenus(newMenuBar(this))
{
    m_buttons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_buttons->setMovable(false);
    m_buttons->setFloatable(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_menus);
    layout->addWidget(m_buttons);
    // The stretch takes all spare width, which pushes the right menu bar to the end.
    layout->addStretch(1);
    layout->addWidget(m_rightMenus);
}

void MenuBarRow::addControl(QAction* control, bool asMenu)
{
    addAction(control);
    if (asMenu)
        m_menus->addAction(control);
    else
        m_buttons->addAction(control);
}

void MenuBarRow::alignRight(QAction* control)
{
    // Removing an action a part does not hold does nothing, so both left parts are cleared without
    // asking which had it.
    m_menus->removeAction(control);
    m_buttons->removeAction(control);
    m_rightMenus->addAction(control);
}

QWidget* MenuBarRow::containerOf(const QAction* control) const
{
    for (QWidget* part : {static_cast<QWidget*>(m_menus), static_cast<QWidget*>(m_buttons),
                          static_cast<QWidget*>(m_rightMenus)}) {
        if (part->actions().contains(control))
            return part;
    }
    return nullptr;
}

void MenuBarRow::setIconSize(int size)
{
    // A menu bar has no icon size setter, so it carries the size as a property.
    m_buttons->setIconSize(QSize(size, size));
    m_menus->setProperty(CommandBarStyle::kIconSizeProperty, size);
    m_rightMenus->setProperty(CommandBarStyle::kIconSizeProperty, size);
}
