#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The numbered UI text table: captions, labels, messages. It ships as data in the program's
// resources and is copied once, at start-up, into the named texts that windows read.
namespace AppInit {

// Parses the table format: one entry a line, the id, a blank, then the text between the
// first and the last double quote of the line; "\r" and "\n" stand for CR and LF. Lines
// starting with "#" and blank lines are skipped.
QHash<int, QString> ParseUiTextTable(const QString& source);

// Loads the table from the resources into the named texts and builds the composed forms.
// Before that it may switch the thread locale (LoadTimeThreadLocale). Raises AppError when
// the table cannot be read or lacks an entry it needs.
void LoadResStrings();

// The named text of an id (the composed form for 1039, 1084 and 1116); empty for an id
// that has no named text.
const QString& UIText(int id);

// The thread locale to set before the table is read, by the rule on the system's and the
// user's default locale ids: none when they are equal, 1031 when the user's id ends in the
// four bits 0111, else none.
std::optional<quint32> LoadTimeThreadLocale(quint32 systemLcid, quint32 userLcid);

} // namespace AppInit
