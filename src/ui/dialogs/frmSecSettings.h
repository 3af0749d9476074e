#pragma once

#include <QDialog>

class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
struct SecurityReportNode;

// The security report: a read-only window showing the user's cookie decisions and security
// zones as one tree above a status bar. Each showing builds the report anew.
class frmSecSettings : public QDialog
{
    Q_OBJECT

public:
    explicit frmSecSettings(QWidget* owner);

    // Clears the tree and builds the whole report; an entry that cannot be read ends the
    // building, is logged, and leaves what was built shown.
    void LoadSecSetting();

    QTreeWidget* TreeView1 = nullptr;
    QStatusBar* StatusBar = nullptr;

    // The picture of the report's index, drawn by the program.
    static QIcon ReportIcon(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNode(const SecurityReportNode& node, QTreeWidgetItem* item);
};
