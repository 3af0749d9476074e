#pragma once

#include <QString>

// The text of the box a refused bookmark import shows: "Bookmarks import failure !" and, below
// it, why (the line the error log has), so that the user need not look for the log.
QString ImportFailureText(const QString& reason);
