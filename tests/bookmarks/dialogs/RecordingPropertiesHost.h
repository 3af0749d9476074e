#pragma once

#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

#include <QList>

// The opener of the bookmark properties dialog in tests: records what the dialog hands back
// and takes a few audio, video and playlist endings, without a query, for media addresses.
class RecordingPropertiesHost : public BookmarkPropertiesHost
{
public:
    struct Added
    {
        Bookmark record;
        bool bInto;
        bool bNoSave;
    };

    void AddBkmToArchive(const Bookmark& record, bool bInto, bool bNoSave) override
    {
        added.append({record, bInto, bNoSave});
    }
    void UpdateBookmark(const Bookmark& record) override { updated.append(record); }
    bool IsWMPUrl(const QString& url) const override
    {
        if (url.contains(u'?'))
            return false;
        for (const char* ending : {".mp3", ".wmv", ".wpl"}) {
            if (url.endsWith(QLatin1StringView(ending), Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    QList<Added> added;
    QList<Bookmark> updated;
};
