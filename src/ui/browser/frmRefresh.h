#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The refresh-interval dialog: a check box "Refresh" and, unfolded below it while ticked,
// "every" [1..65] "seconds". It has no OK or Cancel: closing it by its Close button, its close
// box or Escape applies what it shows.
class frmRefresh : public QDialog
{
    Q_OBJECT

public:
    // The longest interval the dialog offers, in seconds.
    static constexpr int kLongestInterval = 65;

    // iSekunden: the window's present interval (0 off), which the dialog starts from.
    explicit frmRefresh(int iSekunden, QWidget* parent = nullptr);

    // The interval the dialog shows: the chosen seconds while ticked, else 0.
    int Seconds() const;
    // Whether only the check box row shows.
    bool IsFolded() const { return m_folded; }

    QCheckBox* Check1;
    QComboBox* Combo2;
    QPushButton* CloseButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitRowToTexts();
    void FillSecondsCombo(int iSekunden);
    void Check1_Click();

    QLabel* Label1;
    QLabel* Label2;
    bool m_folded = true;
};
