#pragma once

#include "app/ProgramVersion.h"

#include <QDate>
#include <QString>

#include <optional>

class XmlDocument;

// What the maker's update document says to this program: whether a newer version is offered,
// the message to show (a UI text id) and the download page of the offer.
struct UpdateInfo
{
    // The messages, by UI text id.
    static constexpr int kOffered = 1802;
    static constexpr int kNoUpdates = 1803;
    static constexpr int kNotLoaded = 1804;

    bool offered = false;
    int message = kNotLoaded;
    QString downloadLink;

    // Reads the document's product entries for the product in the language ("de" or "en"): the
    // newest entry decides (by version, then release date). A newer version is offered; the same
    // version is offered when it was released after the program file's date ("DD.MM.YYYY").
    // Without a matching entry, or when an entry cannot be read, nothing is offered and the
    // message says the information could not be loaded.
    static UpdateInfo EvaluateUpdateInfo(const XmlDocument& document, const QString& product,
                                         const QString& language, const AppInit::ProgramVersion& own,
                                         const QString& programFileDate);

    // "DD.MM.YYYY" as a date, a month or day out of range rolling over into the next; none when a
    // part is no number. The separators are not looked at.
    static std::optional<QDate> ParseDayDate(const QString& text);

    // The language of the update entries for the user interface's language name.
    static QString LanguageCodeFor(const QString& interfaceLanguage);
};
