#pragma once

#include <QDialog>

class LayoutArchiveEditor;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The layout property dialog: a layout's name ("Title:", one line, at most 128 characters) and
// description (at most 360), counted as the user sees them (an emoji or a letter with its marks
// is one), each also held to what its field of the layout index stores (255 and
// 1024 bytes as written), so that nothing typed is cut after OK; for a new layout of the open windows
// (bNewWL, "Layout - [Append]") or for the selected one ("Layout - [Properties]"). OK, or Enter in the name
// or on OK, checks the name and makes the change; Cancel and Esc leave everything as it was.
class frmWLProperty : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTitleLength = 128;
    static constexpr int kDescriptionLength = 360;

    frmWLProperty(LayoutArchiveEditor& editor, bool bNewWL, const QString& title, const QString& description,
                  QWidget* owner);

    const bool bNewWL;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    QPushButton* Ok;
    QPushButton* Cancel;

    // The name is not empty (blanks count as a name).
    bool IsLayoutNameGiven() const;
    bool IsLayoutNameUnused() const;
    // The OK steps: a missing name is asked for, a used one (new mode) asked about; then the
    // change is made and the dialog closes.
    void OkSteps();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddNewLayout();
    void UpdateLayoutProperties();

    LayoutArchiveEditor& m_editor;
};
