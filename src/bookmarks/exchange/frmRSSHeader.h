#pragma once

#include "ui/services/RssChannelHandover.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QPushButton;

// The channel head of an RSS export: title, link, description and an optional image, and
// whether the written file is opened afterwards as a news feed or as XML. It talks to the export
// only through the hand-over: it starts from rssTitle and rssFilename and, on a valid OK,
// leaves the fields there (as typed) with rssbCreate set; any other close leaves rssbCreate
// false. Enter in any field, the description included, confirms. A new one for each export,
// modal, centred on the screen.
class frmRSSHeader : public QDialog
{
    Q_OBJECT

public:
    // The description's limit; the single-line fields take 128 characters.
    static constexpr int kDescriptionLimit = 360;

    frmRSSHeader(RssChannelHandover& handover, QWidget* owner);

    // True when every field that counts is valid; otherwise the first invalid field takes the
    // focus and its label is remembered for the message.
    bool ValidateChannelFields();
    // Validates, then hands the fields over and closes; an invalid field is named in a stop
    // box and the dialog stays open.
    void Ok_Click();
    void Cancel_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text7 = nullptr;
    QCheckBox* Check1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Esc, Cancel and the close box all end here: nothing is confirmed.
    void reject() override;

private:
    void Form_Load();
    void Check1_Click();
    void Check2_Click();
    void KeepDescriptionLimit();

    RssChannelHandover& m_handover;
    // The field the last validation refused, and its label.
    QLineEdit* m_invalidField = nullptr;
    QLabel* m_invalidLabel = nullptr;
};
