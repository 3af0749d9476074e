#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The about box: the program's version and file date, the web engine's and media player's
// versions, the system and the user, with the product's web address and the maker's mail
// address as links. It closes like a popup: on a click on its texts, Esc, Enter, or when it
// loses the focus to another window.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    // Classic: no title bar, a header with the product name and an OK button. Plain: a dialog
    // whose title bar names the product.
    enum class Look
    {
        Classic,
        Plain,
    };

    // openPage opens an address in a new browser window with both bars.
    frmAbout(Look look, QWidget* owner, std::function<void(const QString&)> openPage);

    // The captions column: each caption followed by CR LF.
    static QString CaptionsColumn();
    // The values column over its six values (version, file date, engine version, media player
    // version, system, user): joined by CR LF, none after the last.
    static QString ValuesColumn(const QStringList& values);
    // The six values of this program on this machine.
    static QStringList CollectValues();

    QLabel* B0 = nullptr;
    QLabel* E0 = nullptr;
    QLabel* D0 = nullptr;
    QLabel* F0 = nullptr;
    QLabel* F1 = nullptr;
    QPushButton* Ok = nullptr; // the classic look only

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* addLabel(QWidget* parent, const QString& name, QRect twips, bool bold);
    void setLinkColours(bool webAddressBlue, bool mailAddressBlue);

    std::function<void(const QString&)> m_openPage;
};
