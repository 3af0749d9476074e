#pragma once

#include <QByteArray>
#include <QtGlobal>

// What the test and benchmark executables run with unless the environment says otherwise: the
// offscreen platform, so that no display is needed, and the web engine without its sandbox and
// GPU, which the test machines (where it runs as root) do not offer.
inline void setHeadlessDefaults()
{
    const auto setDefault = [](const char* name, const char* value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, QByteArray(value));
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
}
