#pragma once

#include <QString>

// Facts about the web engine the program runs on. They live here, beside the engine, so that
// what only needs the system's facts (PlatformProbe: the configurator, the logic) loads no
// engine.
class WebEngineProbe
{
public:
    // The version of the browser engine (Chromium) inside Qt WebEngine, such as "102.0.5005.177".
    static QString browserEngineVersion();
    // The media player the media windows play in: the HTML5 player of the Qt WebEngine module,
    // named with that module's version, such as "Qt WebEngine 6.4.2 HTML5".
    static QString mediaPlayerVersion();
};
