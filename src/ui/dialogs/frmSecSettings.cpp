/*
 * Builds and shows the security report window. The constructor creates the tree and status bar,
 * then calls LoadSecSetting, which lets SecurityReportTree fill a tree of plain nodes and has
 * showNode copy that into tree items, with pictures from ReportIcon. Data flows one way, from
 * nodes to items, and nothing edited here goes back. The event filter on the tree handles the
 * closing key and swallows Enter.
 */
#include "frmSecSettings.h"

#include "SecurityReportTree.h"
#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "platform/ui/TreeBranchStyle.h"
#include "platform/ui/Twips.h"
#include "ui/mainwindow/SystemAppearance.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The status bar's one pane: the report says nothing there, it only frames the window.
constexpr int kSecurityReportPaneId = 111;

// Before Windows XP the branch lines are drawn whatever the scheme. From XP on they are drawn only
// when the appearance scheme carries one of the two spellings below, with a hyphen or with a
// space; the comparison is exact.
bool desktopDrawsTreeLines()
{
    if (!AppInit::IsWinXPOrLater())
        return true;
    const QString scheme = SystemAppearance::GetAppearanceScheme();
    return scheme == QLatin1String("Windows-Standard") || scheme == QLatin1String("Windows Standard");
}

} // namespace

frmSecSettings::frmSecSettings(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSecSettings"));
    // The text may hold an ampersand as a menu's shortcut mark, which a title bar would show as a
    // plain character, so it is taken out.
    setWindowTitle(QString(AppInit::UIText(433)).remove(QLatin1Char('&')));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIconSize(QSize(19, 19));
    // The tree sees key presses before the dialog does, so the keys have to be caught on the tree
    // itself.
    TreeView1->installEventFilter(this);
    TreeBranchStyle::Apply(TreeView1, desktopDrawsTreeLines());

    StatusBar = new QStatusBar(this);
    auto* pane = new QLabel(StatusBar);
    pane->setObjectName(QStringLiteral("Pane%1").arg(kSecurityReportPaneId));
    StatusBar->addWidget(pane, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(StatusBar);
    resize(TwipsToPixels(5430, this), TwipsToPixels(3945, this));

    // Comes last because it clears and fills TreeView1, which must exist by then.
    LoadSecSetting();
}

void frmSecSettings::LoadSecSetting()
{
    TreeView1->clear();
    SecurityReportNode root;
    try {
        // The root is filled in place, so whatever was added before an AppError is still there to
        // be shown after the catch. Exceptions of other types pass on to the caller.
        SecurityReportTree::LoadSecSetting(root);
    } catch (const AppError& error) {
        AppInit::LogError(error.description(), error.number(), QStringLiteral("frmSecSettings"));
    }
    // Without a root text there is nothing to show, and the tree stays empty as clear() left it.
    if (root.text.isEmpty())
        return;
    auto* item = new QTreeWidgetItem(TreeView1);
    showNode(root, item);
}

// Copies a node and, by recursion, everything below it. Every child item is created with its
// parent, which owns it from then on, so clearing the tree frees them all.
void frmSecSettings::showNode(const SecurityReportNode& node, QTreeWidgetItem* item)
{
    item->setText(0, node.text);
    item->setIcon(0, ReportIcon(node.icon));
    for (const SecurityReportNode& child : node.children)
        showNode(child, new QTreeWidgetItem(item));
    // An item can be expanded only once it belongs to a tree, which holds here because the items
    // are created inside it; the children are in place by now too.
    item->setExpanded(node.expanded);
}

bool frmSecSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter does nothing in the report, not even close it as a dialog's default would.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Other keys, such as the arrows that move through the tree, and all other events take their
    // normal way.
    return QDialog::eventFilter(watched, event);
}

QIcon frmSecSettings::ReportIcon(int index)
{
    using Icon = SecurityReportTree::Icon;
    // Matches the tree's icon size of 19 by 19, so the pictures are shown unscaled.
    QPixmap picture(19, 19);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A shield for the report and its zones, a round sign for a decision, a leaf for an entry.
    const auto shield = [&](const QColor& colour) {
        QPainterPath path;
        // The outline is symmetric about x = 9.5, the middle of the 19 pixel wide picture.
        path.moveTo(9.5, 1.5);
        path.lineTo(17, 4);
        path.cubicTo(17, 11, 14, 15, 9.5, 17.5);
        path.cubicTo(5, 15, 2, 11, 2, 4);
        path.closeSubpath();
        // darker(160) divides the brightness by 1.6, so the red of 204 gets a border of about 127.
        painter.setPen(QPen(colour.darker(160), 1));
        painter.setBrush(colour);
        painter.drawPath(path);
    };
    const auto sign = [&](const QColor& colour) {
        painter.setPen(QPen(colour.darker(160), 1));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(2.5, 2.5, 14, 14));
    };
    switch (index) {
    case Icon::IconRoot:
        shield(QColor(52, 101, 164));
        break;
    case Icon::IconPrivacy:
        sign(QColor(117, 80, 123));
        break;
    case Icon::IconZones:
        shield(QColor(136, 138, 133));
        break;
    case Icon::IconLocalIntranet:
        shield(QColor(114, 159, 207));
        break;
    case Icon::IconAllowedOrTrusted:
        sign(QColor(115, 210, 22));
        break;
    case Icon::IconBlockedOrRestricted:
        sign(QColor(204, 0, 0));
        break;
    case Icon::IconEntry:
        painter.setPen(QPen(QColor(85, 87, 83), 1));
        painter.setBrush(Qt::white);
        // The half coordinates put the one pixel pen on pixel centres, which keeps straight lines
        // sharp under antialiasing: the left edge at 4.5 fills column 4 exactly.
        painter.drawRect(QRectF(4.5, 2.5, 10, 14));
        painter.drawLine(QPointF(6.5, 6.5), QPointF(12.5, 6.5));
        painter.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
        painter.drawLine(QPointF(6.5, 12.5), QPointF(10.5, 12.5));
        break;
    case Icon::IconNoEntries:
        painter.setPen(QPen(QColor(186, 189, 182), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(4.5, 2.5, 10, 14));
        break;
    // An unknown index leaves the picture transparent but full-sized, so the text of that row
    // still lines up with the others.
    default:
        break;
    }
    return QIcon(picture);
}
