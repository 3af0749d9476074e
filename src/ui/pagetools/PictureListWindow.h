#pragma once

class MainWindow;
class QVariant;
class frmBrowser;

// The picture list command: a new window without bars lists the pictures of the active
// window's page, or of its focused frame, read by one query of that page when the command runs.
namespace PictureListWindow {

// Nothing without an active browser window, or at the window limit.
void ShowPictureList(MainWindow& mainWindow);

// Writes the list for the page query's answer into the window. A frame of another origin and
// any other failure are logged and leave the window blank.
void CollectPicSrc(frmBrowser& window, const QVariant& answer);

} // namespace PictureListWindow
