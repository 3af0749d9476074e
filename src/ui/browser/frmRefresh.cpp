#include "ui/browser/frmRefresh.h"

#include "app/UiText.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowTitle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kPreselectedEntry = 2; // "3" seconds
constexpr int kCheckHeightTwips = 315;
constexpr int kMarginTwips = 120;

QRect twipsRect(int left, int top, int width, int height, const QWidget* widget)
{
    return {TwipsToPixels(left, widget), TwipsToPixels(top, widget), TwipsToPixels(width, widget),
            TwipsToPixels(height, widget)};
}
} // namespace

frmRefresh::frmRefresh(int iSekunden, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Check1(new QCheckBox(this)), Combo2(new QComboBox(this)), CloseButton(new QPushButton(this)),
      Label1(new QLabel(this)), Label2(new QLabel(this))
{
    setModal(true);
    setWindowTitle(AppInit::UIText(900));
    Check1->setText(AppInit::UIText(901));
    Label2->setText(AppInit::UIText(902));
    Label1->setText(AppInit::UIText(903));
    CloseButton->setText(AppInit::UIText(410));
    CloseButton->setDefault(true);
    Check1->setGeometry(twipsRect(210, 120, 1755, 315, this));
    Label2->setGeometry(twipsRect(210, 690, 405, 195, this));
    Combo2->setGeometry(twipsRect(660, 630, 645, 315, this));
    Label1->setGeometry(twipsRect(1350, 690, 795, 195, this));
    Combo2->setEditable(false);
    setFixedWidth(TwipsToPixels(2280, this));
    FitRowToTexts();

    // Closing applies what the dialog shows, however it is closed.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Check1, &QCheckBox::toggled, this, &frmRefresh::Check1_Click);
    FillSecondsCombo(iSekunden);
    Check1_Click();
    if (iSekunden > 0)
        Check1->setChecked(true);
    else
        Combo2->setCurrentIndex(kPreselectedEntry);
}

void frmRefresh::FitRowToTexts()
{
    // The row was measured for another font: each label gets at least its text's width, the
    // controls after it move along, and the dialog widens to hold them and its whole title.
    const int gap = Combo2->x() - Label2->geometry().right();
    for (QLabel* label : {Label2, Label1}) {
        label->resize(std::max(label->width(), label->sizeHint().width()),
                      std::max(label->height(), label->sizeHint().height()));
    }
    Combo2->move(std::max(Combo2->x(), Label2->geometry().right() + gap), Combo2->y());
    Label1->move(std::max(Label1->x(), Combo2->geometry().right() + gap), Label1->y());
    CloseButton->resize(CloseButton->sizeHint());
    setFixedWidth(std::max({width(), Label1->geometry().right() + Label2->x(),
                            CloseButton->width() + 2 * TwipsToPixels(kMarginTwips, this),
                            WindowTitle::WholeTitleWidth(windowTitle())}));
}

void frmRefresh::FillSecondsCombo(int iSekunden)
{
    Combo2->clear();
    for (int seconds = 1; seconds <= kLongestInterval; ++seconds)
        Combo2->addItem(QString::number(seconds));
    Combo2->setCurrentIndex(iSekunden - 1);
}

void frmRefresh::Check1_Click()
{
    // Ticked shows the interval row; clear leaves only the check box row. The Close button
    // stands below whichever rows show, at the right.
    m_folded = !Check1->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{Label2, Combo2, Label1})
        control->setVisible(!m_folded);
    const int rowHeight = TwipsToPixels(kCheckHeightTwips, this);
    const int margin = TwipsToPixels(kMarginTwips, this);
    const int rowsHeight = m_folded ? rowHeight * 2 : rowHeight * 7 / 2;
    CloseButton->move(width() - margin - CloseButton->width(), rowsHeight);
    setFixedHeight(rowsHeight + CloseButton->height() + margin);
}

int frmRefresh::Seconds() const
{
    return Check1->isChecked() ? Combo2->currentText().toInt() : 0;
}

void frmRefresh::keyPressEvent(QKeyEvent* event)
{
    // Escape closes like the close box: both apply what the dialog shows.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
