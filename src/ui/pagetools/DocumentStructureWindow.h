#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

class MainWindow;
class QVariant;
class QWidget;
class frmBrowser;

// The document structure command: a new window without bars lists the element tree of the active
// window's page, or of the document in its focused frame, taken by one query of that page when
// the command runs. The page is built from that snapshot away from the user-interface thread, so
// the windows keep answering on a large page, and written into the window in one go.
class DocumentStructureWindow
{
public:
    // Nothing without an active browser window, or at the window limit.
    void ShowDocumentStructure(MainWindow& mainWindow);

    // Builds and writes the page for the page query's answer into the window. A frame of another
    // origin and an answer that is no listing are logged and leave the window blank; a listing
    // that cannot be built gives the frame's page when a frame had the focus, else a message and
    // an empty page. A window closed before the page is ready is left alone.
    void ShowHtmlStruct(frmBrowser& window, const QVariant& answer, QWidget* messageOwner);

private:
    // The block numbers every page takes from, for as long as the program runs; builds that
    // overlap share it, so it outlives any of them.
    std::shared_ptr<std::atomic<qint16>> m_nHtmlNodeCounter = std::make_shared<std::atomic<qint16>>(0);
};
