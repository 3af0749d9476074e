/*
 * Builds the small progress window and drives its bar: the running job gives the number of steps
 * through SetMaximum and then reports its count through SetDone.
 */
#include "bookmarks/exchange/frmProgress.h"

#include "app/UiText.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The window's client area and the bar's margin, in pixels (3540 x 345 and 30 twips).
constexpr QSize kProgressClientSize(236, 23);
constexpr int kProgressMargin = 2;

} // namespace

frmProgress::frmProgress(QWidget* owner, int nCaller)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_caller(nCaller)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(nCaller == kCallerAddFolder ? AppInit::UIText(1155) : AppInit::UIText(1017));
    setModal(false);
    setFixedSize(kProgressClientSize);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    // With both ends at 0 Qt shows a busy bar without a position, until SetMaximum gives a real
    // range.
    ProgressBar1->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kProgressMargin, kProgressMargin, kProgressMargin, kProgressMargin);
    layout->addWidget(ProgressBar1);
    if (owner)
        move(owner->window()->geometry().center() - rect().center());
}

void frmProgress::SetMaximum(int maximum)
{
    ProgressBar1->setRange(0, maximum);
}

void frmProgress::SetDone(int nC)
{
    m_done = nC;
    // QProgressBar ignores a value above its range, so a count of 12 with a maximum of 10 is shown
    // as 10.
    ProgressBar1->setValue(qMin(nC, ProgressBar1->maximum()));
}
