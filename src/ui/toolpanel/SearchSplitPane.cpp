#include "ui/toolpanel/SearchSplitPane.h"

#include "platform/ui/ReportList.h"
#include "platform/ui/Twips.h"
#include "ui/toolpanel/ToolPanelLayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace ToolPanelLayout;

namespace {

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
      m_button(new QPushButton), m_hits(new ReportList(m_panel)), m_sizer(new QWidget(this)),
      m_panelHeight(nSearchPanelHeight)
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
    rows->addLayout(query);
    auto* options = new QHBoxLayout;
    options->setSpacing(6);
    for (const QString& name : names.options) {
        auto* option = new QCheckBox;
        option->setObjectName(name);
        options->addWidget(option);
        m_options << option;
    }
    options->addStretch(1);
    rows->addLayout(options);
    m_panel->hide();
    m_sizer->hide();
}

void SearchSplitPane::PlaceTree(QWidget* tree)
{
    m_tree = tree;
    tree->setParent(this);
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
    m_panelHeight = nSearchPanelHeight;
    Arrange();
}

void SearchSplitPane::Expand()
{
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
        const int panelHeight = pixels(m_panelHeight);
        m_panel->setGeometry(0, 0, width, panelHeight);
        m_queryRow->setGeometry(0, 0, width, std::min(pixels(nHitListTop), panelHeight));
        const double innerWidth = twips(m_panel->width());
        const double innerHeight = twips(m_panel->height());
        m_hits->setGeometry(pixels(nHitListLeft), pixels(nHitListTop), pixels(HitListWidth(innerWidth)),
                            pixels(HitListHeight(innerHeight)));
        treeTop = panelHeight;
        if (m_expanded) {
            m_sizer->setGeometry(0, treeTop, width, pixels(nSizerHeight));
            treeTop += m_sizer->height();
        }
    }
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

int SearchSplitPane::pixels(double twips) const
{
    return TwipsToPixels(static_cast<int>(std::lround(twips)), this);
}

double SearchSplitPane::twips(int pixels) const
{
    return PixelsToTwips(pixels, this);
}
