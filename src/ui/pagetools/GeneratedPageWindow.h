#pragma once

#include <functional>

class MainWindow;
class QString;
class QVariant;
class frmBrowser;

namespace GeneratedPageWindow {

// What becomes of the page query's answer, in the new window.
using Answered = std::function<void(frmBrowser& window, const QVariant& answer)>;

// A page made from the active window's page (the picture list, the document structure): a new
// window without bars on "about:blank", and one query of the active window's page with the
// script. The answer comes later, and only while the new window lives; the window is returned
// to be prepared meanwhile. Nothing (nullptr) without an active browser window, or at the
// window limit.
frmBrowser* Open(MainWindow& mainWindow, const QString& script, Answered answered);

} // namespace GeneratedPageWindow
