#include "bookmarks/dialogs/FolderListDialog.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kButtonWidth = 1305;
constexpr int kButtonHeight = 345;
constexpr int kOkLeft = 3270;
constexpr int kCancelLeft = 4860;
// The frame around the panel, and the panel's place inside it.
constexpr int kFrameLeft = 60;
constexpr int kFrameTop = 60;
constexpr int kPanelInset = 60;

void Place(QWidget* control, int left, int top, int width, int height)
{
    const QWidget* parent = control->parentWidget();
    control->setGeometry(TwipsToPixels(left, parent), TwipsToPixels(top, parent),
                         TwipsToPixels(width, parent), TwipsToPixels(height, parent));
}

// The list's one picture: a small yellow folder.
QIcon FolderIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x9a, 0x74, 0x10));
    painter.setBrush(QColor(0xf2, 0xc2, 0x3c));
    painter.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);
    painter.setBrush(QColor(0xfb, 0xd8, 0x5d));
    painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1, 1);
    return QIcon(picture);
}

// The hourglass while the list fills, on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

FolderListDialog::FolderListDialog(QWidget* owner, int widthTwips, int heightTwips, int textTop, int listTop,
                                   int buttonTop)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Text1(nullptr), ListView1(nullptr), Ok(new QPushButton(this)), Cancel(new QPushButton(this)),
      m_frame(new QFrame(this)), m_panel(new QWidget(m_frame))
{
    setModal(true);
    setFixedSize(TwipsToPixels(widthTwips, this), TwipsToPixels(heightTwips, this));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Sunken);
    const int frameWidth = kCancelLeft + kButtonWidth - kFrameLeft;
    const int frameHeight = buttonTop - kFrameTop - 120;
    Place(m_frame, kFrameLeft, kFrameTop, frameWidth, frameHeight);
    Place(m_panel, kPanelInset, kPanelInset, frameWidth - 2 * kPanelInset, frameHeight - 2 * kPanelInset);

    Text1 = new QLineEdit(m_panel);
    Text1->setReadOnly(true);
    PlaceOnPanel(Text1, 60, textTop, 5685, 315);
    ListView1 = new QTreeWidget(m_panel);
    ListView1->setColumnCount(1);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->header()->setStretchLastSection(true);
    ListView1->setHeaderLabel(QString());
    PlaceOnPanel(ListView1, 60, listTop, 5685, 1785);

    Place(Ok, kOkLeft, buttonTop, kButtonWidth, kButtonHeight);
    Place(Cancel, kCancelLeft, buttonTop, kButtonWidth, kButtonHeight);
    Ok->setText(AppInit::UIText(717));
    Cancel->setText(AppInit::UIText(716));
    // Enter is OK wherever the focus is.
    Ok->setDefault(true);
    Cancel->setAutoDefault(false);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
        if (row)
            RowClicked(row);
    });
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        if (row && !m_selectingByProgram)
            RowClicked(row);
    });
}

FolderListDialog::~FolderListDialog() = default;

void FolderListDialog::PlaceOnPanel(QWidget* control, int left, int top, int width, int height)
{
    Place(control, left, top, width, height);
}

QString FolderListDialog::SelectedTag() const
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, kTagRole).toString();
}

void FolderListDialog::RowClicked(QTreeWidgetItem* row)
{
    m_rowChosen = true;
    Text1->setText(row->text(0));
}

bool FolderListDialog::FillList()
{
    if (!m_archive)
        m_archive = std::make_unique<CBookmarkArchiv>();
    m_archive->SetBookmFileName(AppInit::State().sBookmarkFile);
    if (!m_archive->Load()) {
        ShowMessage(this, QMessageBox::Warning, AppInit::UIText(1113), m_archive->ParseError());
        return false;
    }
    const WaitCursor wait;
    const QSignalBlocker quiet(ListView1);
    ListView1->clear();
    static const QIcon icon = FolderIcon();
    QList<QTreeWidgetItem*> rows;
    for (const CBookmarkArchiv::FolderPath& folder : CBookmarkArchiv::FolderPathNames(m_archive->oDOMDoc())) {
        const QString id = ArchiveXml::Utf8(folder.folder.attribute("idinfo").value());
        auto* row = new QTreeWidgetItem({folder.path});
        row->setIcon(0, icon);
        row->setData(0, kTagRole, id);
        row->setData(0, kKeyRole, QString(QStringLiteral("k") + id));
        rows << row;
    }
    ListView1->addTopLevelItems(rows);
    if (!rows.isEmpty())
        SelectRow(rows.first());
    return true;
}

bool FolderListDialog::SelectStoredRow(const QString& id)
{
    const QString wanted = id.trimmed();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ListView1->topLevelItem(i);
        if (row->data(0, kTagRole).toString().trimmed() == wanted) {
            Text1->setText(row->text(0));
            SelectRow(row);
            ListView1->scrollToItem(row);
            return true;
        }
    }
    return false;
}

void FolderListDialog::SelectRow(QTreeWidgetItem* row)
{
    m_selectingByProgram = true;
    ListView1->setCurrentItem(row);
    row->setSelected(true);
    m_selectingByProgram = false;
}

void FolderListDialog::showEvent(QShowEvent* event)
{
    if (!m_centred) {
        m_centred = true;
        if (const QWidget* owner = parentWidget()) {
            const QRect area = owner->window()->frameGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
}
