#pragma once

#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

#include <QList>

// The opener of the bookmark properties dialog in tests: records what the dialog hands back.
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

    QList<Added> added;
    QList<Bookmark> updated;
};
