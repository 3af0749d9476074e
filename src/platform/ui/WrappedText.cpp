#include "platform/ui/WrappedText.h"

#include <QAbstractTextDocumentLayout>
#include <QtMath>

WrappedText::WrappedText(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Drawn on the background of what holds it, as a label is.
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    // The document lays its lines out again whenever the width changes.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    fitHeight();
}

void WrappedText::setText(const QString& text)
{
    setPlainText(text);
    fitHeight();
}

void WrappedText::fitHeight()
{
    setFixedHeight(qCeil(document()->size().height()) + 2 * frameWidth());
}

QSize WrappedText::sizeHint() const
{
    return {minimumSizeHint().width(), height()};
}

QSize WrappedText::minimumSizeHint() const
{
    // A line of a few letters: any wider and a long word would widen whatever holds it.
    return {fontMetrics().averageCharWidth() * 8 + 2 * frameWidth(), height()};
}
