#pragma once

#include <QString>
#include <QTextEdit>

// A read-only text shown as a label is, that breaks its lines at word boundaries and, inside a
// word longer than its width (a long name or path), anywhere: it never asks for more width than
// its layout gives it, and its height follows the lines its width makes. The text can be
// selected with the mouse and copied.
class WrappedText : public QTextEdit
{
public:
    explicit WrappedText(QWidget* parent = nullptr);

    // Plain text, never markup.
    void setText(const QString& text);
    QString text() const { return toPlainText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // As high as the lines the present width makes.
    void fitHeight();
};
