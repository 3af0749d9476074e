/*
 * Shows the URL checklist as a modal dialog and hands the user's actions to an UrlChecklist, which
 * owns the rows and their rules. Show creates and runs the dialog; the constructor builds the
 * widgets and ends in Form_Load, which fills them from the hand-over, while column widths wait for
 * showEvent. Header clicks, the space bar and both buttons are passed on to the checklist, and its
 * okEnabledChanged signal drives the OK button. Results go straight into the caller's hand-over,
 * which must therefore outlive the dialog, and m_closed lets only the first way of closing write
 * them.
 */
#include "bookmarks/exchange/frmBookmList.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VisualThemes.h"
#include "platform/ui/WindowTitle.h"
#include "ui/services/PageWindow.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using AppInit::UIText;

namespace {

// The dialog as designed, in twips.
constexpr int kDesignWidthTwips = 7980;
// A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel: the design of 7980 by
// 4305 is then 532 by 287 pixels.
constexpr int kDesignHeightTwips = 4305;
constexpr int kButtonWidthTwips = 1305;
constexpr int kButtonHeightTwips = 345;
constexpr int kButtonGapTwips = 100;
// The one visual style whose list is plain; every other style (and a number outside 0-7)
// sets the rows apart with stripes.
constexpr int kUnstripedVisualStyle = 4;
// The characters of an address its column shows at least.
constexpr int kReadableAddressChars = 40;
// The sort indicator's room beside a header's caption.
constexpr int kHeaderSlack = 12;

QList<UrlChecklist::WindowRow> windowRows(const UrlListHandover& handover)
{
    QList<UrlChecklist::WindowRow> rows;
    for (const PageWindow* window : handover.Browser) {
        UrlChecklist::WindowRow row;
        // A null entry still yields an empty row. The result has to stay parallel to Browser,
        // because the checklist looks up the active window and numbers its rows by position.
        if (window) {
            row.handle = window->WindowHandle();
            row.address = window->BookmarkAddress();
            // A window without a title is known by its address.
            const QString caption = window->FormCaption();
            row.caption = caption.isEmpty() ? row.address : caption;
            row.isPopup = window->IsPopupWindow();
            row.hasFeed = !window->FeedAddress().isEmpty();
            row.adressbar = window->AdressbarShown();
            row.toolbar = window->ToolbarShown();
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

void frmBookmList::Show(QWidget* owner, UrlListHandover& handover)
{
    AppInit::LockExternalInput(true);
    {
        // The inner scope destroys the dialog before external input is unlocked again.
        frmBookmList dialog(handover, owner);
        ModalDialog::RunModal(dialog);
    }
    AppInit::LockExternalInput(false);
}

// Meant for modes 4 to 6, the ones whose OK fills CloseCollection. After Cancel the returned list
// is empty, since cancelling these modes writes nothing.
QList<PageWindow*> frmBookmList::ChooseWindowsToClose(QWidget* owner, int mode,
                                                      const QList<PageWindow*>& windows,
                                                      const PageWindow* active, int visualStyle)
{
    UrlListHandover handover;
    handover.nStarterWindow = 0;
    handover.nUrlListCommand = mode;
    handover.nVisualStyle = visualStyle;
    handover.Browser = windows;
    handover.ActiveForm = active;
    Show(owner, handover);
    return handover.CloseCollection;
}

// The list is created inside m_picture1 and the buttons inside m_shortcutCaption1, so both
// containers must be initialised first. That follows the order in which the members are declared
// in the class, not the order written here.
frmBookmList::frmBookmList(UrlListHandover& handover, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_handover(handover), m_checklist(handover.nUrlListCommand, this), m_picture1(new QWidget(this)),
      m_list(new QTreeView(m_picture1)), m_shortcutCaption1(new QFrame(this)),
      m_ok(new QPushButton(m_shortcutCaption1)), m_cancel(new QPushButton(m_shortcutCaption1))
{
    setModal(true);
    setObjectName(QStringLiteral("frmBookmList"));
    m_list->setObjectName(QStringLiteral("ReportControl1"));
    m_ok->setObjectName(QStringLiteral("Ok"));
    m_cancel->setObjectName(QStringLiteral("Cancel"));

    auto* pictureLayout = new QVBoxLayout(m_picture1);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(m_list);

    // The buttons sit centred on the caption strip, a gap apart.
    auto* stripLayout = new QHBoxLayout(m_shortcutCaption1);
    stripLayout->addStretch();
    stripLayout->addWidget(m_ok);
    stripLayout->addSpacing(2 * TwipsToPixels(kButtonGapTwips, this));
    stripLayout->addWidget(m_cancel);
    stripLayout->addStretch();
    for (QPushButton* button : {m_ok, m_cancel})
        button->setFixedSize(TwipsToPixels(kButtonWidthTwips, this), TwipsToPixels(kButtonHeightTwips, this));
    // Without this the strip would not paint the Window brush that ApplyCaptionStyle gives it.
    m_shortcutCaption1->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture1, 1);
    layout->addWidget(m_shortcutCaption1);

    // The view does not take ownership; the model belongs to m_checklist and gets its rows only in
    // Form_Load below.
    m_list->setModel(&m_checklist.model());
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // Addresses differ at their ends: a narrow column cuts them in the middle.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->installEventFilter(this);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0) {
            m_checklist.OnHeaderClick();
            m_list->viewport()->update();
        }
    });
    connect(&m_checklist, &UrlChecklist::okEnabledChanged, m_ok, &QPushButton::setEnabled);
    connect(m_ok, &QPushButton::clicked, this, &frmBookmList::Ok_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmBookmList::Cancel_Click);

    // The design size has to be set before Form_Load, which starts from the current width and only
    // ever widens it.
    resize(TwipsToPixels(kDesignWidthTwips, this), TwipsToPixels(kDesignHeightTwips, this));
    Form_Load();
}

void frmBookmList::Form_Load()
{
    ApplyCaptionStyle();
    // StyleCell gives this colour to the cells of unchecked rows, so it is set before a row can be
    // unticked.
    m_checklist.setPaintBackground(m_list->palette().color(QPalette::Base));
    SetupColumns();
    setWindowTitle(m_checklist.Caption(m_handover.BkAddInto));
    // Widened when the title would not fit, but never made narrower than it was.
    resize(std::max(width(), WindowTitle::WholeTitleWidth(windowTitle())), height());
    m_checklist.Fill(m_handover, windowRows(m_handover));
    m_cancel->setText(UIText(716));
    m_ok->setText(UIText(717));
    UpdateVisualStyle();
    // Set directly because a new checklist already counts OK as enabled, so Fill emits no signal
    // for it.
    m_ok->setEnabled(true);
    m_ok->setDefault(true);
}

void frmBookmList::SetupColumns()
{
    // The space bar is not among the triggers and stays free for ticking rows. Even in the editing
    // modes a cell opens only while it has the editable flag, which StyleCell takes away when its
    // row is unticked.
    m_list->setEditTriggers(m_checklist.AllowsEditing()
                                ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_list->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // SizeColumns shares out the whole width itself; a stretching last section would override the
    // width it computes.
    header->setStretchLastSection(false);
}

void frmBookmList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Measured here because the viewport has its real width only once the dialog is laid out. This
    // may also widen the dialog, so the centring has to come after it.
    SizeColumns();
    // Centred on the screen, as the dialog is designed.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Takes the larger of the style's own hint and the measured caption with its margins and slack: a
// caption of 60 pixels with margins of 4 on each side needs 60 + 8 + 12 = 80.
int frmBookmList::HeaderWidth(int section) const
{
    const QHeaderView* header = m_list->header();
    const QString caption = m_checklist.model().headerData(section, Qt::Horizontal).toString();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return std::max(header->sectionSizeHint(section),
                    header->fontMetrics().horizontalAdvance(caption) + margins + kHeaderSlack);
}

int frmBookmList::TextWidth(int section) const
{
    // Called through the base class, where this function is public; QTreeView declares its
    // override protected. The call is virtual, so the tree's version still runs.
    const QAbstractItemView* view = m_list;
    return view->sizeHintForColumn(section);
}

// Works in three steps: the check column gets a fixed width, the other columns except the
// addresses get what they need, and the address column takes the remaining room, with the dialog
// widened first if that is too little.
void frmBookmList::SizeColumns()
{
    const QList<int> shares = m_checklist.ColumnWidths();
    QHeaderView* header = m_list->header();
    const int checkWidth = m_list->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, checkWidth);
    int totalShare = 0;
    // Column 0 is left out because its width is fixed. In mode 7 the sum is 570 + 570 + 210 + 210
    // = 1560, so with 780 pixels of room the title column's share is 285.
    for (qsizetype i = 1; i < shares.size(); ++i)
        totalShare += shares.at(i);
    // Also keeps the division by totalShare below from dividing by zero.
    if (totalShare <= 0)
        return;
    const int address = UrlChecklist::kAddressColumn;
    int room = std::max(0, m_list->viewport()->width() - checkWidth);
    QList<int> widths(shares.size(), 0);
    int others = 0;
    for (qsizetype i = 1; i < shares.size(); ++i) {
        const int section = static_cast<int>(i);
        if (section == address || m_checklist.IsFlagColumn(section)) {
            widths[i] = HeaderWidth(section);
        } else {
            // A text column takes its share of the room, but no more than its texts need: the
            // rest goes to the addresses, which would otherwise be cut beside blank space.
            const int share = std::max(room * shares.at(i) / totalShare, HeaderWidth(section));
            // With a share of 285, a header of 60 and texts of 120 the column gets 120, and 165
            // pixels are left to the addresses. It never falls below its header.
            widths[i] = std::min(share, std::max(HeaderWidth(section), TextWidth(section)));
        }
        if (section != address)
            others += widths[i];
    }
    const int readable = m_list->fontMetrics().averageCharWidth() * kReadableAddressChars;
    const int addresses = std::max(widths[address], TextWidth(address));
    // The addresses ask for their header, their longest measured text or forty average characters,
    // whichever is widest.
    const int needed = others + std::max(readable, addresses);
    if (needed > room) {
        // Too narrow for the headers and the addresses: wider, as far as the screen allows.
        const QScreen* screen = this->screen();
        // Adds just the shortfall: 600 needed in a room of 500 makes the dialog 100 pixels wider.
        const int wanted = width() + needed - room;
        resize(screen ? std::min(wanted, screen->availableGeometry().width()) : wanted, height());
        // Applies the new size at once; otherwise the viewport width read next could still be the
        // old one.
        layout()->activate();
        room = std::max(0, m_list->viewport()->width() - checkWidth);
    }
    // All the room gained goes to this column. When the screen stops the widening it still keeps
    // its header's width, even if the columns together then exceed the viewport.
    widths[address] = std::max(room - others, widths[address]);
    for (qsizetype i = 1; i < shares.size(); ++i)
        header->resizeSection(static_cast<int>(i), widths.at(i));
}

void frmBookmList::UpdateVisualStyle()
{
    for (QPushButton* button : {m_ok, m_cancel}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, this->palette().color(QPalette::Window));
        button->setPalette(palette);
    }
    m_list->setAlternatingRowColors(m_handover.nVisualStyle != kUnstripedVisualStyle);
}

void frmBookmList::ApplyCaptionStyle()
{
    const int style = m_handover.nVisualStyle;
    // A style number that is no theme falls back to the dialog's own palette.
    const QPalette theme = VisualThemes::isTheme(style) ? VisualThemes::paletteOf(style) : palette();
    QPalette strip = m_shortcutCaption1->palette();
    QLinearGradient gradient(0, 0, 0, 1);
    // In this mode the points 0 and 1 are fractions of the filled area, so the gradient runs from
    // top to bottom whatever the strip's height.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    switch (style) {
    case 2:
        gradient.setColorAt(0, theme.color(QPalette::Window));
        gradient.setColorAt(1, theme.color(QPalette::Mid));
        strip.setBrush(QPalette::Window, gradient);
        break;
    case 4:
    case 7:
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, theme.color(QPalette::Button));
        strip.setBrush(QPalette::Window, gradient);
        break;
    case 5:
    case 6:
        strip.setColor(QPalette::Window, theme.color(QPalette::Dark));
        break;
    default:
        // Styles 0, 1 and 3 and unknown numbers end here and take the application's button colour,
        // not the theme's.
        strip.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
        break;
    }
    m_shortcutCaption1->setPalette(strip);
}

bool frmBookmList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An open cell editor takes its own keys; on the list the space bar toggles the first
        // selected row.
        if (key->key() == Qt::Key_Space) {
            QList<int> rows;
            // selectedRows lists only rows selected in full, which the SelectRows behaviour set in
            // the constructor provides.
            for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
                rows.append(index.row());
            std::sort(rows.begin(), rows.end());
            m_checklist.OnListKeyDown(32, rows);
            m_list->viewport()->update();
            // The key is consumed even with nothing selected. Passed on, it would reach the view's
            // own space bar handling, which acts on the current cell and could toggle a box a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmBookmList::Ok_Click()
{
    if (m_closed)
        return;
    m_closed = true;
    // The results must be written before done() ends the modal run, because the caller reads them
    // as soon as Show returns.
    m_checklist.ApplyOk(m_handover);
    done(QDialog::Accepted);
}

void frmBookmList::Cancel_Click()
{
    // Goes through reject() so that the button, the Escape key and the window's close box, which
    // QDialog also sends there, share one path.
    reject();
}

void frmBookmList::reject()
{
    // Once OK has run, ApplyCancel must not follow: in modes 2 and 3 it would empty the collection
    // that OK has just reduced to the ticked entries.
    if (!m_closed) {
        m_closed = true;
        m_checklist.ApplyCancel(m_handover);
    }
    QDialog::reject();
}
