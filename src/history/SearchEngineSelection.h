#pragma once

#include <QList>
#include <QString>

// The engines checked in the search bar's popup, as the extended settings keep them: decimal
// engine numbers, each followed by a comma except the file's last engine ("1,3," or "2,5" of
// five engines; "" for none).
namespace SearchEngineSelection {

// Whether engine n is in the selection text; empty parts never match.
bool IsSelected(const QString& selection, int n);

// The selection text of the checked engines (checked[0] is engine 1) among count engines.
QString SelectionText(const QList<bool>& checked);

// The engine whose icon the search box shows: the one engine of the selection, 0 when it names
// none or more than one.
int IconEngine(const QString& selection);

} // namespace SearchEngineSelection
