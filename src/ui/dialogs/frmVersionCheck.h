#pragma once

#include "ui/dialogs/UpdateInfo.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class AbstractXmlLoader;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The update check: fetches the maker's update document in the background while a bar moves,
// then tells whether a newer version is offered; OK on an offer opens its download page.
class frmVersionCheck : public QDialog
{
    Q_OBJECT

public:
    // The maker's update document.
    static constexpr auto kUpdateDocumentUrl = "https://vantrel.example.org/updates.xml";

    // Starts loading the document at address at once; openPage opens an address in a new
    // browser window with both bars.
    frmVersionCheck(const QString& address, QWidget* owner, std::function<void(const QString&)> openPage);

    QLabel* Label1 = nullptr;
    QWidget* Picture1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* Picture2 = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QTimer Timer1;

    const QString& DownloadLink() const { return m_downloadLink; }

protected:
    void done(int result) override;

private:
    void Timer1_Timer();
    void oXml_onreadystatechange();
    void Ok_Click();
    // The window's inner area ends at the bottom of the button panel.
    void fitToButtonPanel();

    AbstractXmlLoader* m_xml;
    std::function<void(const QString&)> m_openPage;
    QString m_downloadLink;
    bool m_bCancelled = false;
};
