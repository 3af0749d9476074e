/*
 * Stacks a search panel, a splitter and the page's tree, and turns search results and drags into
 * heights. The layout follows from m_shown, m_expanded and m_panelHeight: whatever changes one of
 * them ends in Arrange, which recomputes all positions. RunSearch picks Expand or Collapse from
 * the search's answer, and the event filter feeds splitter drags and the search box's keys and
 * drops in. Heights are kept in twips and become pixels only when geometry is set, apart from the
 * further option rows, which are measured in pixels.
 */
#include "ui/plug/SearchSplitPane.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/Twips.h"
#include "ui/plug/ToolPanelLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace ToolPanelLayout;

namespace {

// Serves both as the grid's spacing and in the width sum of PlaceOptions; the two must agree, or a
// row could be judged to fit when it does not.
constexpr int kOptionSpacing = 6;
constexpr int kNoSearchOptionText = 1082;
constexpr int kSearchMessageTitle = 1113;

// Sets both roles because a plain widget fills itself with Window while a push button is drawn
// with Button. The other colours of the palette stay as they were.
void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

} // namespace

// The text box, button and option grid start without a parent and get one when the layouts take
// them in. The pane stays hidden until PlaceTree has a tree to show.
SearchSplitPane::SearchSplitPane(const Names& names, QWidget* page)
    : QWidget(page), m_panel(new QWidget(this)), m_queryRow(new QWidget(m_panel)), m_text(new QLineEdit),
      m_optionGrid(new QGridLayout), m_button(new QPushButton), m_hits(new ReportList(m_panel)),
      m_sizer(new QWidget(this)), m_panelHeight(nSearchPanelHeight)
{
    setObjectName(names.panel + QStringLiteral("Pane"));
    hide();
    m_panel->setObjectName(names.panel);
    // A plain child widget paints no background of its own, so without this the colour from
    // SetBackColour would not show.
    m_panel->setAutoFillBackground(true);
    m_text->setObjectName(names.text);
    m_button->setObjectName(names.button);
    m_hits->setObjectName(names.hits);
    m_sizer->setObjectName(names.sizer);
    m_sizer->setAutoFillBackground(true);
    // The sizing pointer belongs to the splitter alone: over the panel and its hit list the
    // pointer is the ordinary one.
    m_sizer->setCursor(Qt::SizeVerCursor);
    m_sizer->setMouseTracking(true);
    m_sizer->installEventFilter(this);
    m_text->setAcceptDrops(true);
    m_text->installEventFilter(this);

    auto* rows = new QVBoxLayout(m_queryRow);
    rows->setContentsMargins(pixels(nHitListLeft), 1, pixels(nHitListLeft), 1);
    rows->setSpacing(1);
    auto* query = new QHBoxLayout;
    query->setSpacing(4);
    query->addWidget(m_text, 1);
    query->addWidget(m_button);
    rows->addLayout(query);
    m_optionGrid->setHorizontalSpacing(kOptionSpacing);
    m_optionGrid->setVerticalSpacing(1);
    for (const QString& name : names.options) {
        auto* option = new QCheckBox;
        option->setObjectName(name);
        m_optionGrid->addWidget(option, 0, static_cast<int>(m_options.size()));
        m_options << option;
    }
    m_optionsPerRow = static_cast<int>(m_options.size());
    // The empty column after the last option takes the spare width, which keeps the options
    // together at the left.
    m_optionGrid->setColumnStretch(m_optionsPerRow, 1);
    rows->addLayout(m_optionGrid);
    m_panel->hide();
    m_sizer->hide();
}

void SearchSplitPane::PlaceTree(QWidget* tree)
{
    m_tree = tree;
    // setParent hides a widget, so the tree has to be shown again afterwards.
    tree->setParent(this);
    tree->show();
    if (QWidget* page = parentWidget(); page && page->layout())
        page->layout()->addWidget(this);
    show();
    Arrange();
}

void SearchSplitPane::SetShown(bool shown)
{
    // m_expanded and m_panelHeight are left alone, which is how the panel returns in its former
    // state.
    m_shown = shown;
    m_panel->setEnabled(shown);
    Arrange();
}

void SearchSplitPane::Collapse()
{
    // Resetting the height drops a dragged one, so the next Expand starts from the minimum again.
    m_expanded = false;
    m_panelHeight = nSearchPanelHeight;
    Arrange();
}

void SearchSplitPane::Expand()
{
    // Only the step from collapsed to expanded sets the height; a second search with hits finds
    // m_expanded true and keeps what the user dragged.
    if (!m_expanded)
        m_panelHeight = nSearchPanelMinHeight;
    m_expanded = true;
    Arrange();
}

void SearchSplitPane::SetBackColour(const QColor& colour)
{
    m_backColour = colour;
    setBackground(m_panel, colour);
    setBackground(m_sizer, colour);
    for (QCheckBox* option : m_options)
        setBackground(option, colour);
    setBackground(m_button, colour);
}

void SearchSplitPane::Arrange()
{
    const int width = this->width();
    const int height = this->height();
    m_panel->setVisible(m_shown);
    m_sizer->setVisible(m_shown && m_expanded);
    int treeTop = 0;
    if (m_shown) {
        // Further option rows lengthen the panel and push the hit list down without shrinking it.
        // With a design height of 100 pixels and 21 for a second row, the panel is 121 high, while
        // the list height is still worked out from 100.
        const int moreRows = PlaceOptions(width);
        const int designHeight = pixels(m_panelHeight);
        const int panelHeight = designHeight + moreRows;
        m_panel->setGeometry(0, 0, width, panelHeight);
        // A collapsed panel can be lower than the hit list's top, so the query row is held to the
        // smaller of the two.
        m_queryRow->setGeometry(0, 0, width, std::min(pixels(nHitListTop), designHeight) + moreRows);
        const double innerWidth = twips(m_panel->width());
        m_hits->setGeometry(pixels(nHitListLeft), pixels(nHitListTop) + moreRows,
                            pixels(HitListWidth(innerWidth)), pixels(HitListHeight(twips(designHeight))));
        treeTop = panelHeight;
        if (m_expanded) {
            m_sizer->setGeometry(0, treeTop, width, pixels(nSizerHeight));
            treeTop += m_sizer->height();
        }
    }
    // m_tree is a QPointer and turns null when the tree is destroyed. In a pane shorter than the
    // panel, the tree gets height 0 instead of a negative one.
    if (m_tree)
        m_tree->setGeometry(0, treeTop, width, std::max(height - treeTop, 0));
}

void SearchSplitPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

// Hidden options are kept in a set because isVisible() is also false for options whose panel is
// hidden. Zero never equals a computed row length, which is at least 1, so the grid is rebuilt
// even if the count per row comes out the same.
void SearchSplitPane::SetOptionShown(QCheckBox* option, bool shown)
{
    if (shown)
        m_hiddenOptions.remove(option);
    else
        m_hiddenOptions.insert(option);
    option->setVisible(shown);
    option->setEnabled(shown);
    // The options are placed again at the next arrangement.
    m_optionsPerRow = 0;
    Arrange();
}

void SearchSplitPane::RunSearch(QWidget* owner, const std::function<bool(const QString&)>& search,
                                const std::function<void()>& noHits, const std::function<void()>& relayout)
{
    owner->setCursor(Qt::WaitCursor);
    const QString text = m_text->text();
    const bool anyOption = std::any_of(m_options.cbegin(), m_options.cend(),
                                       [](const QCheckBox* option) { return option->isChecked(); });
    // Only decides on the message shown at the end; the search itself runs even with no option
    // ticked.
    const bool warn = !text.isEmpty() && !anyOption;
    if (!text.isEmpty()) {
        if (search(text)) {
            Expand();
            m_hits->setFocusPolicy(Qt::StrongFocus);
        } else {
            m_hits->setFocusPolicy(Qt::NoFocus);
            Collapse();
            noHits();
        }
    } else {
        m_hits->setFocusPolicy(Qt::NoFocus);
        m_hits->RemoveAllRecords();
        Collapse();
    }
    relayout();
    owner->unsetCursor();
    // The message comes after the pointer is restored, so its box does not open under the wait
    // pointer. The lock is held until the box closes.
    if (warn) {
        const AppInit::ExternalInputLock locked;
        ShowMessage(owner, QMessageBox::Information, AppInit::UIText(kSearchMessageTitle),
                    AppInit::UIText(kNoSearchOptionText));
    }
}

bool SearchSplitPane::eventFilter(QObject* watched, QEvent* event)
{
    // A true result keeps the event from the line edit, so its own handling of Enter and drops
    // does not run as well.
    if (watched == m_text)
        return SearchTextEvent(event) || QWidget::eventFilter(watched, event);
    if (watched == m_sizer && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        SizerMouseMove(move->buttons(), qRound(move->position().y()));
    }
    return QWidget::eventFilter(watched, event);
}

void SearchSplitPane::SizerMouseMove(Qt::MouseButtons buttons, int y)
{
    // Only a drag with the left button alone moves the splitter.
    if (buttons != Qt::LeftButton)
        return;
    // y counts from the splitter's top, which Arrange moves with each step, so every move is a
    // change from the current height. An empty result leaves the height unchanged.
    const std::optional<double> height =
        SplitterStep(m_panelHeight, twips(y), twips(this->height()), twips(m_sizer->height()));
    if (!height)
        return;
    m_panelHeight = *height;
    Arrange();
}

bool SearchSplitPane::SearchTextEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        Q_EMIT SearchRequested();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!drag->mimeData()->hasText() && !drag->mimeData()->hasUrls())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The desktop offers dropped files as text as well: their list of addresses. The files
        // win, as the first path is what the user means.
        const QList<QUrl> urls = drop->mimeData()->urls();
        // Only the first address is looked at; if it is not a local file, the dropped text is
        // used. setText replaces the whole content instead of inserting at the cursor.
        if (!urls.isEmpty() && urls.constFirst().isLocalFile())
            m_text->setText(urls.constFirst().toLocalFile());
        else if (drop->mimeData()->hasText())
            m_text->setText(drop->mimeData()->text());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

QList<QCheckBox*> SearchSplitPane::ShownOptions() const
{
    QList<QCheckBox*> shown;
    for (QCheckBox* option : m_options) {
        if (!m_hiddenOptions.contains(option))
            shown << option;
    }
    return shown;
}

// With room for 200 pixels and three options 80 wide, the sums are 80, 166 and 252, so two fit on
// a row. That makes two rows, and for options 20 high the result is 1 * (20 + 1) = 21 pixels.
int SearchSplitPane::PlaceOptions(int width)
{
    const QList<QCheckBox*> options = ShownOptions();
    if (options.isEmpty())
        return 0;
    const QMargins margins = m_queryRow->layout()->contentsMargins();
    const int room = width - margins.left() - margins.right();
    int perRow = 0;
    int used = 0;
    for (const QCheckBox* option : options) {
        used += (perRow > 0 ? kOptionSpacing : 0) + option->sizeHint().width();
        if (used > room)
            break;
        ++perRow;
    }
    // An option wider than the room still gets a row to itself, and the divisions below never meet
    // zero.
    perRow = std::max(perRow, 1);
    // The grid is rebuilt only when the count per row changes, not at every resize. All options
    // are taken out, hidden ones too, so a hidden option leaves no gap.
    if (perRow != m_optionsPerRow) {
        m_optionsPerRow = perRow;
        for (QCheckBox* option : std::as_const(m_options))
            m_optionGrid->removeWidget(option);
        for (qsizetype i = 0; i < options.size(); ++i)
            m_optionGrid->addWidget(options.at(i), static_cast<int>(i) / perRow,
                                    static_cast<int>(i) % perRow);
        // What is left of a row stays empty after its options.
        for (int column = 0; column < m_optionGrid->columnCount(); ++column)
            m_optionGrid->setColumnStretch(column, 0);
        // The stretch was cleared on every column first, since an old spare column may now hold an
        // option.
        m_optionGrid->setColumnStretch(perRow, 1);
    }
    const auto rows = static_cast<int>((options.size() + perRow - 1) / perRow);
    int rowHeight = 0;
    for (const QCheckBox* option : options)
        rowHeight = std::max(rowHeight, option->sizeHint().height());
    // The first row is already part of the panel's design height, so only the rows after it count.
    return (rows - 1) * (rowHeight + m_optionGrid->verticalSpacing());
}

// Rounds to the nearest whole twip, as a plain cast would cut the fraction off.
int SearchSplitPane::pixels(double twips) const
{
    return TwipsToPixels(static_cast<int>(std::lround(twips)), this);
}

double SearchSplitPane::twips(int pixels) const
{
    return PixelsToTwips(pixels, this);
}
