#pragma once

#include <QDialog>

class LinkLibraryPage;
class Prefer;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The link library's configuration dialog ("Library - [Properties]"): the document (a path or
// an address, at most 2083 characters, Browse for a local file) and whether entries open in
// the active window or a new one. OK stores both; however it closes, the library loads again
// when the path changed and was confirmed, or when the last load had failed.
class frmBiblioProperty : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPathLength = 2083;

    frmBiblioProperty(LinkLibraryPage& page, Prefer& prefer, QWidget* owner);

    QLineEdit* Text1;
    QPushButton* Command1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* Default;
    QPushButton* Ok;
    QPushButton* Cancel;

    void Command1_Click();
    void Default_Click();
    void Ok_Click();

    // Every way of closing ends here once: the settings stored after OK, the library loaded
    // again when it should be.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyLanguageTexts();
    void Form_Unload();

    LinkLibraryPage& m_page;
    Prefer& m_prefer;
    // True until OK is pressed.
    bool bCancelled = true;
    // The trimmed path differs from the stored one, trimmed.
    bool bFileChanged = false;
    bool m_unloaded = false;
};
