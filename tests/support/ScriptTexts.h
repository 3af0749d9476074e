#pragma once

#include <QString>
#include <QStringList>

// Texts a user types in any script: every file the program writes must give each of them back
// whole. Stores and exports share this one set in their round-trip tables.
inline QStringList scriptTexts()
{
    return {
        QStringLiteral("Привет мир"),        QStringLiteral("Καλημέρα κόσμε"),
        QStringLiteral("日本語のタイトル"),  QStringLiteral("Smile ☺ and 😀"),
        QStringLiteral("Café & crème"),      QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("<tag> & ampersand"), QStringLiteral("Рбота €"),
    };
}
