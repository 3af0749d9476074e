#include "AbstractWebBrowserControl.h"

AbstractWebBrowserControl::AbstractWebBrowserControl(QWidget* parent) : QWidget(parent) {}
