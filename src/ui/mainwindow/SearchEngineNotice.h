#pragma once

class QString;
class QWidget;

// What the main window says when a search has no engine to use: that the engine file cannot
// be found, when it is a local file that is not there, or else that no engine is available.
// One message each time the user asks for a search or for the engines.
namespace SearchEngineNotice {

// Whether the engine file names a local file that is not there; an address counts as there.
bool IsMissing(const QString& engineFile);
void TellNoEngine(QWidget* owner, const QString& engineFile);

} // namespace SearchEngineNotice
