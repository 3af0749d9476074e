#pragma once

#include <QDialog>

class QProgressBar;

// The small window that shows how far a long job has come: a bookmark import (caller 1, caption
// "Import") or the media library's add-folder command (caller 6, caption "Add Folder"). It is
// shown modeless over its owner, has no close box, and the job sets its bar and closes it.
class frmProgress : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCallerBookmarkImport = 1;
    static constexpr int kCallerAddFolder = 6;

    frmProgress(QWidget* owner, int nCaller);

    int nCaller() const { return m_caller; }
    // The number of steps done so far (bookmarks created, files added).
    int nC() const { return m_done; }

    // Set by the job that runs.
    void SetMaximum(int maximum);
    void SetDone(int nC);

    QProgressBar* ProgressBar1 = nullptr;

private:
    int m_caller;
    int m_done = 0;
};
