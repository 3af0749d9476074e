#pragma once

#include <QString>

class AbstractWebBrowserControl;
class QWidget;

// Makes the real web-browser control, so that the windows holding one never name the engine.
namespace WebControlFactory {

// A control on the run's one profile (WebProfileFactory), whose data lives in storagePath
// (the first call's path holds for the run).
AbstractWebBrowserControl* make(const QString& storagePath, QWidget* parent);

} // namespace WebControlFactory
