/*
 * Checks the page's decision rules without a window: the name of a new folder, whether a folder
 * may be deleted, and how a node's image key settles its kind and the place of an insertion. Each
 * test walks a table and prints the inputs of a row that fails.
 */
#include "bookmarks/page/BookmarkPageRules.h"

#include <gtest/gtest.h>

using namespace BookmarkPageRules;

TEST(BookmarkPageRulesTest, NewFolderNamesCountUpPastEveryExactTitle)
{
    const QString base = "New Folder";
    struct Case
    {
        QStringList titles;
        QString expected;
    };
    // The list holds the titles already taken; their order does not matter.
    const Case cases[] = {
        {{}, "New Folder"},
        {{"Work"}, "New Folder"},
        {{"New Folder"}, "New Folder (1)"},
        {{"New Folder (1)", "New Folder"}, "New Folder (2)"},
        // Letter case counts, and a gap is not filled before the base.
        {{"new folder", "NEW FOLDER"}, "New Folder"},
        {{"New Folder (1)"}, "New Folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewFolderName(base, c.titles), c.expected) << c.titles.join('|').toStdString();
}

TEST(BookmarkPageRulesTest, AFolderIsRemovedAtOnceWhenEmptyAndRefusedByTheStartMarkFirst)
{
    struct Case
    {
        int entries;
        bool start;
        bool quick;
        FolderDeletion expected;
    };
    // The entry count comes before the marks: {0, true, true} is removed at once, while {2, true,
    // true} is refused for its start mark, not its quick mark.
    const Case cases[] = {
        {0, false, false, FolderDeletion::RemoveAtOnce}, {0, true, true, FolderDeletion::RemoveAtOnce},
        {1, false, false, FolderDeletion::Ask},          {1, true, false, FolderDeletion::RefusedStart},
        {3, false, true, FolderDeletion::RefusedQuick},  {2, true, true, FolderDeletion::RefusedStart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideFolderDeletion(c.entries, c.start, c.quick), c.expected)
            << c.entries << c.start << c.quick;
}

TEST(BookmarkPageRulesTest, KindsAndInsertionFoldersFollowTheImageKey)
{
    struct Case
    {
        QString image;
        NodeKind kind;
        InsertFolder insert;
    };
    // Keys match by exact case, so "dir" is not a folder.
    const Case cases[] = {
        {"", NodeKind::None, InsertFolder::None},          {"Archiv", NodeKind::Root, InsertFolder::Node},
        {"Dir", NodeKind::Folder, InsertFolder::Node},     {"OpenDir", NodeKind::Folder, InsertFolder::Node},
        {"Url", NodeKind::Bookmark, InsertFolder::Parent}, {"xml", NodeKind::Bookmark, InsertFolder::Parent},
        {"wmp", NodeKind::Bookmark, InsertFolder::Parent}, {"dir", NodeKind::Other, InsertFolder::TreeRoot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindOfImage(c.image), c.kind) << c.image.toStdString();
        // Takes the kind from the table, so a wrong KindOfImage() result does not fail this check
        // as well.
        EXPECT_EQ(InsertFolderOf(c.kind), c.insert) << c.image.toStdString();
    }
}
