#include "platform/ui/WindowTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace WindowTitle {

namespace {

// The title bar's icon, its close, maximise and minimise buttons and their margins.
constexpr int kTitleBarControls = 140;

} // namespace

int WholeTitleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarControls;
}

void KeepTitleWhole(QMessageBox& box)
{
    // The box fixes its own size from its layout; a row as wide as the title widens it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(
        new QSpacerItem(WholeTitleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace WindowTitle
