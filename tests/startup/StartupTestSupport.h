#pragma once

#include "WaitFor.h"
#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>

class Prefer;
class PreferExt;

// Helpers the start-up tests share.
namespace StartupTest {

// Settings as a previous run left them in the data folder of the current HOME: the module state
// filled anew, both stores loaded, changed and saved; the next start reads them.
void presetSettings(const std::function<void(Prefer&, PreferExt&)>& change);

// The previous run ended abnormally: its session still holds a window, its running mark and its
// crash marker are still there; its settings changed as given.
void presetAbnormalEnd(const std::function<void(Prefer&, PreferExt&)>& change);

// Every file below the folder with its content, by path relative to the folder.
QMap<QString, QByteArray> snapshot(const QString& folder);

} // namespace StartupTest
