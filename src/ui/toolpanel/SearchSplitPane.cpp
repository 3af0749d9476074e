/*
 * Stacks a search panel, a draggable splitter and a tree from top to bottom in one widget, placing
 * them by hand in Arrange instead of through a layout. Showing, collapsing, expanding and dragging
 * change the shown flag, the expanded flag or the panel height and then run Arrange, which derives
 * the geometry from them; a resize just runs it again. The height is kept in twips and without the
 * extra that wrapped option rows add. The pane starts hidden and appears with PlaceTree, which
 * hands it the tree.
 */
#include "ui/toolpanel/SearchSplitPane.h"

#include "platform/ui/ReportList.h"
#include "platform/ui/Twips.h"
#include "ui/toolpanel/ToolPanelLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace ToolPanelLayout;

namespace {

constexpr int kOptionSpacing = 6;

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

} // namespace

SearchSplitPane::SearchSplitPane(const Names& names, QWidget* page)
    : QWidget(page), m_panel(new QWidget(this)), m_queryRow(new QWidget(m_panel)), m_text(new QLineEdit),
      m_optionGrid(new QGridLayout), m_button(new QPushButton), m_hits(new ReportList(m_panel)),
      m_sizer(new QWidget(this)), m_panelHeight(nSearchPanelHeight)
{
    setObjectName(names.panel + QStringLiteral("Pane"));
    hide();
    m_panel->setObjectName(names.panel);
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

    auto* rows = new QVBoxLayout(m_queryRow);
    rows->setContentsMargins(pixels(nHitListLeft), 1, pixels(nHitListLeft), 1);
    rows->setSpacing(1);
    auto* query = new QHBoxLayout;
    query->setSpacing(4);
    query->addWidget(m_text, 1);
    query->addWidget(m_button);
    // The text box, the button and the option grid are made without a parent; joining this layout,
    // which belongs to m_queryRow, gives them their owner.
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
    m_optionGrid->setColumnStretch(m_optionsPerRow, 1);
    rows->addLayout(m_optionGrid);
    m_panel->hide();
    m_sizer->hide();
}

void SearchSplitPane::PlaceTree(QWidget* tree)
{
    m_tree = tree;
    tree->setParent(this);
    // Changing the parent hides a widget, so the tree has to be shown again.
    tree->show();
    if (QWidget* page = parentWidget(); page && page->layout())
        page->layout()->addWidget(this);
    show();
    Arrange();
}

void SearchSplitPane::SetShown(bool shown)
{
    m_shown = shown;
    m_panel->setEnabled(shown);
    Arrange();
}

void SearchSplitPane::Collapse()
{
    m_expanded = false;
    // A height the user dragged is dropped here.
    m_panelHeight = nSearchPanelHeight;
    Arrange();
}

void SearchSplitPane::Expand()
{
    // Only the step from collapsed to expanded sets the starting height; a repeated call keeps
    // what the user has dragged since.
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
        const int moreRows = PlaceOptions(width);
        const int designHeight = pixels(m_panelHeight);
        // Wrapped option rows make the panel taller but never enter m_panelHeight, so they cannot
        // add up over repeated calls.
        const int panelHeight = designHeight + moreRows;
        m_panel->setGeometry(0, 0, width, panelHeight);
        // A panel lower than the hit list's top cuts the query row to its own height.
        m_queryRow->setGeometry(0, 0, width, std::min(pixels(nHitListTop), designHeight) + moreRows);
        const double innerWidth = twips(m_panel->width());
        // Extra option rows push the hit list down by their height; its own height comes from the
        // design height alone, so it does not shrink.
        m_hits->setGeometry(pixels(nHitListLeft), pixels(nHitListTop) + moreRows,
                            pixels(HitListWidth(innerWidth)), pixels(HitListHeight(twips(designHeight))));
        treeTop = panelHeight;
        if (m_expanded) {
            m_sizer->setGeometry(0, treeTop, width, pixels(nSizerHeight));
            treeTop += m_sizer->height();
        }
    }
    // A resize can arrive before PlaceTree has set a tree; a pane lower than the panel leaves the
    // tree zero height.
    if (m_tree)
        m_tree->setGeometry(0, treeTop, width, std::max(height - treeTop, 0));
}

void SearchSplitPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

bool SearchSplitPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sizer && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Mouse tracking also delivers moves with no button held, so the buttons go along; y is
        // relative to the splitter, not the pane.
        SizerMouseMove(move->buttons(), qRound(move->position().y()));
    }
    return QWidget::eventFilter(watched, event);
}

void SearchSplitPane::SizerMouseMove(Qt::MouseButtons buttons, int y)
{
    // Only a drag with the left button alone moves the splitter.
    if (buttons != Qt::LeftButton)
        return;
    const std::optional<double> height =
        SplitterStep(m_panelHeight, twips(y), twips(this->height()), twips(m_sizer->height()));
    if (!height)
        return;
    m_panelHeight = *height;
    Arrange();
}

// Wraps the options to the width and returns the pixels needed beyond one row, 0 when they all
// fit.
int SearchSplitPane::PlaceOptions(int width)
{
    if (m_options.isEmpty())
        return 0;
    const QMargins margins = m_queryRow->layout()->contentsMargins();
    const int room = width - margins.left() - margins.right();
    int perRow = 0;
    int used = 0;
    for (const QCheckBox* option : std::as_const(m_options)) {
        // With room 200 and options 80, 90 and 100 wide, used grows to 80, 176 and 282, so two fit
        // in a row.
        used += (perRow > 0 ? kOptionSpacing : 0) + option->sizeHint().width();
        if (used > room)
            break;
        ++perRow;
    }
    // An option wider than the room still gets a row, which also keeps the divisions below from
    // dividing by zero.
    perRow = std::max(perRow, 1);
    // The grid is rebuilt only when the count changes, as this runs on every resize and splitter
    // step.
    if (perRow != m_optionsPerRow) {
        m_optionsPerRow = perRow;
        for (QCheckBox* option : std::as_const(m_options))
            m_optionGrid->removeWidget(option);
        for (qsizetype i = 0; i < m_options.size(); ++i)
            m_optionGrid->addWidget(m_options.at(i), static_cast<int>(i) / perRow,
                                    static_cast<int>(i) % perRow);
        // What is left of a row stays empty after its options.
        for (int column = 0; column < m_optionGrid->columnCount(); ++column)
            m_optionGrid->setColumnStretch(column, 0);
        m_optionGrid->setColumnStretch(perRow, 1);
    }
    // Rounds up: three options at two per row give (3 + 2 - 1) / 2 = 2 rows, so one row's height
    // plus spacing is returned.
    const auto rows = static_cast<int>((m_options.size() + perRow - 1) / perRow);
    int rowHeight = 0;
    for (const QCheckBox* option : std::as_const(m_options))
        rowHeight = std::max(rowHeight, option->sizeHint().height());
    return (rows - 1) * (rowHeight + m_optionGrid->verticalSpacing());
}

int SearchSplitPane::pixels(double twips) const
{
    return TwipsToPixels(static_cast<int>(std::lround(twips)), this);
}

double SearchSplitPane::twips(int pixels) const
{
    return PixelsToTwips(pixels, this);
}
