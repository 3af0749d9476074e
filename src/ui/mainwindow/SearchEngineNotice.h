#pragma once

class QString;
class QWidget;

// What the main window says when a search has no engine to use: that the engine file cannot be
// loaded. One message each time the user asks for a search or for the engines.
namespace SearchEngineNotice {

void TellNoEngine(QWidget* owner, const QString& engineFile);

} // namespace SearchEngineNotice
