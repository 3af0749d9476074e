/*
 * Exercises the layout archive on disk: an index file of fixed-size records, WLBook.vtp, and
 * beside it one window file per layout, named after the layout's number. The usual path is to fill
 * a book with AddLayout, save it, then load the folder into a fresh LayoutBook, so that what is
 * checked comes from the files and not from memory. The state that LoadAllLayouts finds the index
 * in decides whether the book may write; once it is read-only, Repair is what makes it writable
 * again. The tests damage files between save and load and compare bytes before and after. Two
 * disabled tests are endless writers that the crash tests start as child processes and kill.
 */
#include "layouts/LayoutBook.h"
#include "Recorded.h"
#include "layouts/LayoutRecord.h"

#include "AppFixture.h"
#include "ScriptTexts.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ranges>

namespace {

// Nr is not set here: the reader gives it back as the window's place in the file, 1 for the first.
// Sizes and positions may exceed 16 bits on purpose, since they are only narrowed when the layout
// is saved.
FensterInfo fensterInfo(float x, float y, float breite, float hoehe, const QString& url, const QString& titel,
                        bool toolbar, bool adressbar, qint16 state)
{
    FensterInfo window;
    window.x = x;
    window.y = y;
    window.Breite = breite;
    window.Hoehe = hoehe;
    window.URL = url;
    window.Titel = titel;
    window.ToolbarVisible = toolbar;
    window.AdressbarVisible = adressbar;
    window.WindowState = state;
    return window;
}

class LayoutBookTest : public AppFixture
{
protected:
    // Asked from the application state at each call, so the path is the one in force at that
    // moment; every book and file path of a test should come from here or from file().
    QString folder() const { return AppInit::State().sWltFolder; }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }

    // The book of the golden files: layout 1 without windows, layout 2 with two, only layout 2
    // marked as edited. Its second window is out of the 16-bit range both ways.
    void addGoldenLayouts(LayoutBook& book) const
    {
        // The closing 0 puts the layout last. This layout is not marked as edited, so a save lists
        // it in the index but writes no WL1.vtw.
        book.AddLayout(LayoutItem(folder()), "Morning", "Mail and news", 0);
        LayoutItem second(folder());
        // The first window's size of 40000 by -50000 cannot be held in 16 bits and is stored as
        // 32767 by -32768; the position 1500, -300 fits and stays as it is.
        second.colFensterInfo = {
            fensterInfo(1500, -300, 40000, -50000, "http://127.0.0.1:8080/a.html", "Page A", true, false, 2),
            fensterInfo(0, 0, 0, 0, "http://127.0.0.1:8080/feed.xml", QString::fromUtf8("<FEED />News €"),
                        false, true, 0)};
        second.IsEdit = true;
        // The name is 5 + 300 = 305 characters, while the index field holds 255, so it reads back
        // as "Wörk " and 250 times n.
        book.AddLayout(second, QString::fromUtf8("Wörk ") + QString(300, 'n'), "", 0);
    }

    // Adds a layout of one window on a page named after it, to be written by the next save.
    void addOneWindowLayout(LayoutBook& book, const QString& name, const QString& info, qint32 after) const
    {
        // IsEdit has to be set before AddLayout takes the layout: a save writes windows only for
        // edited layouts, and without the flag the page would never reach the disk.
        LayoutItem layout(folder());
        layout.colFensterInfo = {fensterInfo(0, 0, 0, 0, "http://127.0.0.1/" + name, name, true, true, 0)};
        layout.IsEdit = true;
        book.AddLayout(layout, name, info, after);
    }

    // Names in the order of the book, which is the order of the index records and not that of the
    // layout numbers.
    QStringList names(const LayoutBook& book) const
    {
        QStringList list;
        for (const LayoutItem& layout : book.colLayout)
            list << layout.LayoutName;
        return list;
    }
};

// Fixes the exact bytes of both file kinds. A change to field widths, padding, text encoding or
// rounding shows here first, and would also make archives already on users' disks read
// differently.
TEST_F(LayoutBookTest, TheFilesWrittenAreTheGoldenBytes)
{
    LayoutBook book(folder());
    addGoldenLayouts(book);
    // Set by hand so that the check after the save proves that the save itself clears the flag, on
    // the book as well as on the edited layout.
    book.IsEdit = true;
    book.SaveAllLayouts();

    EXPECT_TRUE(sameText(readAll(file("WLBook.vtp")), readAll(":/golden/WLBook.vtp"))) << "WLBook.vtp";
    EXPECT_TRUE(sameText(readAll(file("WL2.vtw")), readAll(":/golden/WL2.vtw"))) << "WL2.vtw";
    EXPECT_FALSE(QFile::exists(file("WL1.vtw"))) << "only edited layouts write their windows";
    EXPECT_FALSE(book.IsEdit);
    // Stops the test before the index access below, which would run past the end if the book held
    // fewer than two layouts.
    ASSERT_TRUE(holdsEntries(book.colLayout, 2, "layout added"));
    EXPECT_FALSE(book.colLayout[1].IsEdit);
}

// Reads the golden files back with 100 stray bytes behind the last record. The two whole records
// are still read, with fields trimmed of their padding, but the rest makes the archive read-only.
TEST_F(LayoutBookTest, TheGoldenFilesReadBackTrimmedAndAPartialRecordIsLeftOut)
{
    QByteArray index = readAll(":/golden/WLBook.vtp");
    index.append(QByteArray(100, 'z'));
    writeFile(file("WLBook.vtp"), index);
    writeFile(file("WL2.vtw"), readAll(":/golden/WL2.vtw"));

    LayoutBook book(folder());
    // True means that at least one layout was read, not that the index is sound; the state has to
    // be asked for separately through Index().
    ASSERT_TRUE(book.LoadAllLayouts());
    EXPECT_EQ(book.Index(), LayoutBook::IndexState::Damaged) << "a cut index is no whole archive";
    EXPECT_EQ(book.ItCounter, 2);
    EXPECT_EQ(book.SequenzMax, 2);
    EXPECT_EQ(names(book), (QStringList{"Morning", QString::fromUtf8("Wörk ") + QString(250, 'n')}));
    ASSERT_TRUE(holdsEntries(book.colLayout, 2, "layout read"));
    EXPECT_EQ(book.colLayout[0].Info, "Mail and news");
    EXPECT_EQ(book.colLayout[0].Filename(), "WL1.vtw");
    EXPECT_EQ(book.colLayout[0].colFensterInfo.size(), 0);
    // In a writable archive the same load would create the missing window file, empty. Here the
    // index is damaged, so even that small write must not happen.
    EXPECT_FALSE(QFile::exists(file("WL1.vtw"))) << "a read-only archive makes no file";

    const LayoutItem& second = book.colLayout[1];
    EXPECT_FALSE(second.IsEdit);
    // ItCounter follows the number of windows read, as the book's ItCounter follows the number of
    // layouts.
    ASSERT_EQ(second.ItCounter, 2);
    ASSERT_TRUE(holdsEntries(second.colFensterInfo, 2, "window of the second layout"));
    const FensterInfo& page = second.colFensterInfo[0];
    EXPECT_EQ(page.Nr, 1);
    EXPECT_EQ(page.x, 1500);
    EXPECT_EQ(page.y, -300);
    // The clamped values come back, not the 40000 and -50000 first given: the narrowing is lost
    // for good at the save.
    EXPECT_EQ(page.Breite, 32767);
    EXPECT_EQ(page.Hoehe, -32768);
    EXPECT_EQ(page.URL, "http://127.0.0.1:8080/a.html");
    EXPECT_EQ(page.Titel, "Page A");
    EXPECT_TRUE(page.ToolbarVisible);
    EXPECT_FALSE(page.AdressbarVisible);
    EXPECT_EQ(page.WindowState, 2);
    EXPECT_EQ(second.colFensterInfo[1].Titel, QString::fromUtf8("<FEED />News €"));
}

// Saves and loads one LayoutItem without a book, so only the window file is involved. The number 4
// alone decides its name, WL4.vtw, which the reading item is then given.
TEST_F(LayoutBookTest, AnAddressTheCodePageCannotHoldReadsBackAsTheSameAddress)
{
    LayoutItem layout(folder());
    layout.Sequenz = 4;
    layout.colFensterInfo = {fensterInfo(0, 0, 0, 0, QString::fromUtf8("http://127.0.0.1/стр?q=日本"),
                                         QString::fromUtf8("日本 page"), false, false, 0)};
    // The save returns an error text, and an empty string means success. The same convention holds
    // for Repair and for LayoutRecordFile::Write.
    ASSERT_EQ(layout.SaveAllFensterInfos(), QString());

    LayoutItem read(folder());
    read.SetFilename("WL4.vtw");
    read.LoadAllFensterInfos();
    ASSERT_EQ(read.colFensterInfo.size(), 1);
    // Compared as QUrl and not as text, so that a percent-encoded spelling of the same address
    // passes too. The title has no such second spelling and must match letter by letter.
    EXPECT_EQ(QUrl(read.colFensterInfo[0].URL), QUrl(QString::fromUtf8("http://127.0.0.1/стр?q=日本")));
    EXPECT_EQ(read.colFensterInfo[0].Titel, QString::fromUtf8("日本 page"));
}

// Names, descriptions and captions in any script come back whole after a restart; the golden
// files above are the old form, which reads as before.
TEST_F(LayoutBookTest, TextsInEveryScriptComeBackWhole)
{
    // Each text is used three times, as name, as description with " info" behind it, and as
    // caption after the "<FEED />" mark, so all three fields are tried with each script.
    const QStringList texts = scriptTexts();
    {
        LayoutBook book(folder());
        for (const QString& text : texts) {
            LayoutItem layout(folder());
            layout.colFensterInfo = {
                fensterInfo(0, 0, 0, 0, "http://127.0.0.1/", "<FEED />" + text, false, false, 0)};
            layout.IsEdit = true;
            book.AddLayout(layout, text, text + " info", 0);
        }
        book.SaveAllLayouts();
    }
    // A new book stands for the restart: it knows nothing but what the files hold, while the book
    // that saved them is already gone.
    LayoutBook book(folder());
    ASSERT_TRUE(book.LoadAllLayouts());
    ASSERT_EQ(book.colLayout.size(), texts.size());
    // An ASSERT inside the lambda returns from the lambda only, so a failure in one text does not
    // keep the others from being looked at.
    forEachRow(std::views::iota(qsizetype(0), texts.size()), [&](qsizetype i) {
        const LayoutItem& layout = book.colLayout[i];
        EXPECT_EQ(layout.LayoutName, texts[i]);
        EXPECT_EQ(layout.Info, texts[i] + " info");
        ASSERT_EQ(layout.colFensterInfo.size(), 1);
        EXPECT_EQ(layout.colFensterInfo[0].Titel, "<FEED />" + texts[i]);
    });
}

// The position given counts from 1 and means "after this one": 2 puts the new layout behind B.
// Zero, negative numbers and numbers past the end all put it last, and 3 does so because C is the
// last layout.
TEST_F(LayoutBookTest, ANewLayoutGoesAfterThePositionGivenOrLast)
{
    struct Case
    {
        qint32 nKey;
        QStringList order;
    };
    const QList<Case> cases = {{2, {"A", "B", "new", "C"}},  {0, {"A", "B", "C", "new"}},
                               {-1, {"A", "B", "C", "new"}}, {3, {"A", "B", "C", "new"}},
                               {9, {"A", "B", "C", "new"}},  {1, {"A", "new", "B", "C"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKey);
        LayoutBook book(folder());
        for (const char* name : {"A", "B", "C"})
            book.AddLayout(LayoutItem(folder()), name, "", 0);
        // AddLayout returns the new layout's place counted from 1, hence the minus 1 in the
        // accesses below.
        const int position = book.AddLayout(LayoutItem(folder()), "new", "", c.nKey);
        EXPECT_EQ(names(book), c.order);
        // A wrong position must not be used as an index. ADD_FAILURE with continue reports it and
        // goes on with the next case, where an ASSERT would end the whole test.
        if (position < 1 || position > book.colLayout.size()) {
            ADD_FAILURE() << "the new layout was put at position " << position << " of "
                          << book.colLayout.size();
            continue;
        }
        EXPECT_EQ(book.colLayout[position - 1].LayoutName, "new");
        // The number does not depend on the place: with 1 to 3 taken, the new layout is number 4
        // and owns WL4.vtw even when it stands second.
        EXPECT_EQ(book.colLayout[position - 1].Sequenz, 4);
        EXPECT_EQ(book.colLayout[position - 1].Filename(), "WL4.vtw");
    }
}

// Covers the first start. Loading from a folder without index and window files returns false, as
// there is no layout to read, yet leaves an empty index behind and an archive that can be written
// at once.
TEST_F(LayoutBookTest, TheFirstLayoutOfAnEmptyArchiveIsNumberOne)
{
    LayoutBook book(folder());
    EXPECT_FALSE(book.LoadAllLayouts());
    EXPECT_TRUE(QFile::exists(file("WLBook.vtp"))) << "the index is made empty";
    EXPECT_TRUE(book.IsEmpty());
    book.AddLayout(LayoutItem(folder()), "First", "", 0);
    ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout added"));
    // Without this flag the save would write the index record only. With it the window file is
    // made even though the layout has no windows.
    book.colLayout[0].IsEdit = true;
    book.SaveAllLayouts();
    EXPECT_EQ(book.colLayout[0].Filename(), "WL1.vtw");
    EXPECT_TRUE(QFile::exists(file("WL1.vtw")));
    EXPECT_EQ(readAll(file("WLBook.vtp")).size(), LayoutBook::kRecordSize);
}

// Deleting has to leave the same files as if the layout had never been saved: the index shrinks to
// its first golden record and WL2.vtw goes.
TEST_F(LayoutBookTest, DeletingRemovesTheWindowFileAndTheRecordAndTheNumberComesBack)
{
    {
        LayoutBook book(folder());
        addGoldenLayouts(book);
        book.SaveAllLayouts();
        ASSERT_TRUE(QFile::exists(file("WL2.vtw")));
        book.DeleteLayout(2);
        EXPECT_EQ(names(book), QStringList{"Morning"});
        EXPECT_FALSE(QFile::exists(file("WL2.vtw")));
        EXPECT_TRUE(sameText(readAll(file("WLBook.vtp")),
                             readAll(":/golden/WLBook.vtp").left(LayoutBook::kRecordSize)))
            << "WLBook.vtp";
        EXPECT_EQ(book.GetNewKey(), 3) << "numbers are not reused while the book lives";
    }
    LayoutBook book(folder());
    book.LoadAllLayouts();
    // The fresh book derives the next number from what the index lists. Only layout 1 is left, so
    // 2 is free again, whereas the book that did the delete still remembers its highest number 2
    // and goes on with 3.
    EXPECT_EQ(book.GetNewKey(), 2);
}

// A file name in the index must never lead out of the archive's folder. This is checked twice,
// once through the book with a forged index record and once on LayoutItem directly.
TEST_F(LayoutBookTest, AnIndexNamingAFileOutsideTheArchiveTouchesNothingThere)
{
    const QString outside = QDir(AppInit::State().sDataFolder).filePath("x.vtw");
    // Exactly one window record long and filled with a known byte, so a write, a cut or a delete
    // would each show in the comparisons below.
    writeFile(outside, QByteArray(LayoutItem::kRecordSize, 'o'));
    LayoutRecord record(LayoutBook::kRecordSize);
    // The fields of an index record by offset: layout number at 0, place in the index at 4, name
    // at 8, window file name at 263, description at 2346. Other tests in this file patch records
    // at the same offsets, so they must change together.
    record.putInt32(0, 7);
    record.putInt32(4, 1);
    record.putText(8, 255, "Escaping");
    record.putText(263, 2083, "../x.vtw");
    record.putText(2346, 1024, "");
    ASSERT_EQ(LayoutRecordFile::Write(file("WLBook.vtp"), {record}), QString());

    // No save writes such a record: the index is damaged, and the record no layout.
    LayoutBook book(folder());
    EXPECT_FALSE(book.LoadAllLayouts());
    EXPECT_EQ(book.Index(), LayoutBook::IndexState::Damaged);
    // The book holds no layout at this point, since the record was refused. The call must cope
    // with that and must not follow the file name in the record.
    book.DeleteLayout(1);
    EXPECT_EQ(readAll(outside), QByteArray(LayoutItem::kRecordSize, 'o'));

    LayoutItem direct(folder());
    direct.SetFilename("../x.vtw");
    // The refused name leaves Filename() empty, so the load that follows has no file to open and
    // ends with no windows.
    EXPECT_EQ(direct.Filename(), QString());
    direct.LoadAllFensterInfos();
    EXPECT_TRUE(direct.colFensterInfo.isEmpty());
    EXPECT_EQ(readAll(outside), QByteArray(LayoutItem::kRecordSize, 'o'));
}

// A damaged index keeps the archive read-only: no layout is added and no window file written
// or deleted until Repair, which keeps the index aside byte for byte and lists every window file
// found. An index that cannot be read stays where it is and the archive stays read-only.
TEST_F(LayoutBookTest, ADamagedIndexKeepsTheArchiveReadOnlyUntilRepaired)
{
    {
        // Three records, so that the cut half ends inside one.
        LayoutBook book(folder());
        addGoldenLayouts(book);
        book.AddLayout(LayoutItem(folder()), "Evening", "", 0);
        book.SaveAllLayouts();
    }
    const QByteArray intact = readAll(file("WLBook.vtp"));
    const QByteArray windows = readAll(file("WL2.vtw"));
    // Each row builds its archive from the saved bytes, damages the index in one way, tries to
    // write through one book and then repairs through another.
    forEachRow(kFileDamages, [&](FileDamage damage) {
        SCOPED_TRACE(nameOf(damage));
        // Clears what the row before left behind, such as the repaired index, the added layout's
        // window file and the index kept aside.
        QDir(folder()).removeRecursively();
        writeFile(file("WL2.vtw"), windows);
        damageFile(file("WLBook.vtp"), damage, intact);
        // Taken through snapshotOf because a plain read does not fit each row: one index cannot be
        // read at all, and another is a link to /dev/zero, which has no end.
        const QByteArray before = snapshotOf(file("WLBook.vtp"));

        LayoutBook book(folder());
        book.LoadAllLayouts();
        EXPECT_FALSE(book.IsWritable());
        LayoutItem edited(folder());
        // Marked as edited, so that a save which ignored the read-only state would have a window
        // file to write and the test would notice.
        edited.IsEdit = true;
        book.AddLayout(edited, "New", "", 0);
        book.SaveAllLayouts();
        book.DeleteLayout(1);
        EXPECT_EQ(snapshotOf(file("WLBook.vtp")), before);
        EXPECT_TRUE(sameText(readAll(file("WL2.vtw")), windows))
            << "WL2.vtw: no window file is written or deleted";
        EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[LayoutBook.LoadAllLayouts()]"));

        // A new book, because the first now has the layout "New" in memory; Repair is to work from
        // the files alone.
        LayoutBook again(folder());
        again.LoadAllLayouts();
        if (damage == FileDamage::Unreadable) {
            EXPECT_EQ(again.Index(), LayoutBook::IndexState::Unreadable);
            EXPECT_FALSE(again.CanRepair());
            // A non-empty answer is the error text. With no way to read the index there is nothing
            // to keep aside, so Repair refuses and the row ends here.
            EXPECT_NE(again.Repair(), QString());
            EXPECT_EQ(snapshotOf(file("WLBook.vtp")), before);
            return;
        }
        if (damage == FileDamage::DeviceLink) {
            // Damaged, never read; the link is the user's and stays, so the repair names it.
            EXPECT_EQ(again.Index(), LayoutBook::IndexState::Damaged);
            EXPECT_EQ(again.Repair(),
                      "\"" + file("WLBook.vtp") +
                          "\" (a link to \"/dev/zero\") is a device, not a file; it is left as it is.");
            EXPECT_EQ(snapshotOf(file("WLBook.vtp")), before);
            return;
        }
        // An emptied index reads whole, but the window file it lost is there.
        EXPECT_EQ(again.Index(), damage == FileDamage::Empty ? LayoutBook::IndexState::UnlistedWindowFiles
                                                             : LayoutBook::IndexState::Damaged);
        ASSERT_EQ(again.Repair(), QString());
        EXPECT_TRUE(again.IsWritable());
        // An emptied index counts as whole and is not kept aside, so there is no copy to compare
        // in that row.
        if (damage != FileDamage::Empty) {
            EXPECT_EQ(again.KeptIndex(), file("WLBook.vtp.damaged"));
            EXPECT_EQ(snapshotOf(file("WLBook.vtp.damaged")), before);
        }
        LayoutItem added(folder());
        added.colFensterInfo = {fensterInfo(0, 0, 0, 0, "http://127.0.0.1/n", "n", false, false, 0)};
        added.IsEdit = true;
        again.AddLayout(added, "Added", "", 0);
        again.SaveAllLayouts();

        LayoutBook repaired(folder());
        repaired.LoadAllLayouts();
        EXPECT_TRUE(repaired.IsWritable());
        // At least the recovered layout and the one just added. How many other records survive
        // depends on the kind of damage, so the exact count is left open.
        ASSERT_GE(repaired.colLayout.size(), 2);
        const LayoutItem* recovered = nullptr;
        // Looked up by number because its place in the repaired index depends on whether its
        // record survived or it was listed again from its window file.
        for (const LayoutItem& layout : repaired.colLayout) {
            if (layout.Sequenz == 2)
                recovered = &layout;
        }
        ASSERT_NE(recovered, nullptr);
        EXPECT_EQ(recovered->colFensterInfo.size(), 2) << "the lost layout's windows are listed again";
        EXPECT_EQ(repaired.colLayout.last().LayoutName, "Added");
        // A number of 2 or less could meet a window file already there. The added layout has to be
        // numbered above the recovered one, which the unchanged bytes of WL2.vtw confirm.
        EXPECT_GT(repaired.colLayout.last().Sequenz, 2);
        EXPECT_TRUE(sameText(readAll(file("WL2.vtw")), windows)) << "WL2.vtw";
        if (damage != FileDamage::Empty) {
            EXPECT_EQ(snapshotOf(file("WLBook.vtp.damaged")), before);
        }
    });
}

// A window file above the index's highest number is a layout the index lost: the next new
// layout would take its number, so nothing is written until Repair lists it.
TEST_F(LayoutBookTest, AWindowFileTheIndexDoesNotListIsNeverWrittenOver)
{
    {
        LayoutBook book(folder());
        addGoldenLayouts(book);
        book.SaveAllLayouts();
    }
    const QByteArray lost = readAll(file("WL2.vtw"));
    // The index ends at number 2, so this file stands for a third layout whose record is gone. Its
    // content is a copy of layout 2's, which gives it two windows to find later.
    writeFile(file("WL3.vtw"), lost);
    // Only names in the form the archive itself writes count as window files. The zeros in front
    // of the 7 take this one out, so it is missing from the unlisted files below.
    writeFile(file("WL007.vtw"), "not a name the archive writes");
    LayoutBook book(folder());
    book.LoadAllLayouts();
    EXPECT_EQ(book.Index(), LayoutBook::IndexState::UnlistedWindowFiles);
    EXPECT_EQ(book.UnlistedWindowFiles(), QStringList{"WL3.vtw"});
    // Gets number 3 in memory. Were the archive writable, the save below would replace WL3.vtw
    // with an empty window list.
    book.AddLayout(LayoutItem(folder()), "Would be 3", "", 0);
    ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout added"));
    book.colLayout.last().IsEdit = true;
    book.SaveAllLayouts();
    EXPECT_TRUE(sameText(readAll(file("WL3.vtw")), lost)) << "WL3.vtw";

    LayoutBook again(folder());
    again.LoadAllLayouts();
    ASSERT_EQ(again.Repair(), QString());
    EXPECT_EQ(again.KeptIndex(), QString()) << "a whole index is not kept aside";
    ASSERT_TRUE(holdsEntries(again.colLayout, 1, "layout read"));
    // The index record held the name, so it cannot be had back; Repair makes one up from the
    // number in the file name and puts the layout last.
    EXPECT_EQ(names(again).last(), "Recovered layout 3");
    EXPECT_EQ(again.colLayout.last().colFensterInfo.size(), 2);
    EXPECT_EQ(again.GetNewKey(), 4);
}

// Every file of the archive's folder with its bytes, to compare before and after.
QMap<QString, QByteArray> folderSnapshot(const QString& folder)
{
    // Two snapshots are equal only if both the names and the bytes agree, so a file added, removed
    // or changed is noticed. Subfolders and what they hold are not looked at.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, readAll(QDir(folder).filePath(name)));
    return files;
}

// What the index no longer lists, however it was lost, is told (the archive is read-only and
// Repair lists it again), and nothing is written before; a random index writes nothing either,
// not even the empty window files of the layouts it seems to list. The archive of each case:
// Alpha 1, Delta 4 (added after Alpha), Beta 2 and Gamma 3, in this order, each with one window.
TEST_F(LayoutBookTest, WhatTheIndexLostIsToldAndNothingIsWrittenUntilRepair)
{
    // Builds a record as a save would, with the file name derived from the number. nr is the
    // record's place in the index counted from 1, and a caller joining several records has to
    // number them in turn.
    const auto record = [](qint32 sequenz, const QString& name, qint32 nr = 1) -> QByteArray {
        LayoutRecord made(LayoutBook::kRecordSize);
        made.putInt32(0, sequenz);
        made.putInt32(4, nr);
        made.putText(8, 255, name);
        made.putText(263, 2083, LayoutItem::FilenameOf(sequenz));
        made.putText(2346, 1024, "");
        return made.bytes();
    };
    const auto randomIndex = [&record]() -> QByteArray {
        // The fixed seed gives the same bytes in each run. Only the part from offset 8 on is
        // overwritten: the layout numbers 5, 9 and 17 stay readable, and a reader that trusted
        // them would create window files for them.
        QRandomGenerator random(91);
        QByteArray bytes;
        for (qint32 sequenz : {5, 9, 17}) {
            QByteArray garbage = record(sequenz, "");
            for (int i = 8; i < garbage.size(); ++i)
                garbage[i] = static_cast<char>(random.bounded(256));
            bytes += garbage;
        }
        // The 1000 bytes are less than a record, whose last field alone takes 1024, so the file
        // also ends inside a record.
        return bytes + QByteArray(1000, '\x7f');
    };
    struct Case
    {
        const char* what;
        std::function<void(const QString& index)> damage;
        LayoutBook::IndexState state;
        QStringList unlisted;
    };
    // The first case keeps Alpha 1 and Delta 4. The highest number is still 4, so looking only for
    // files above it would miss WL2.vtw and WL3.vtw; each window file has to be matched against
    // the index. With the index gone or random, all four files are unlisted, but only the random
    // one is Damaged.
    const Case cases[] = {
        {"records cut away on a record's end, below the highest number",
         [](const QString& index) { writeFile(index, readAll(index).left(2 * LayoutBook::kRecordSize)); },
         LayoutBook::IndexState::UnlistedWindowFiles,
         {"WL2.vtw", "WL3.vtw"}},
        {"a delete killed after the index was written, before its window file went",
         [&record](const QString& index) {
             // The index as it stands once Beta is deleted: the places run 1, 2, 3 without a gap
             // while the layout numbers 1, 4, 3 stay as they were.
             writeFile(index,
                       QByteArray(record(1, "Alpha", 1) + record(4, "Delta", 2) + record(3, "Gamma", 3)));
         },
         LayoutBook::IndexState::UnlistedWindowFiles,
         {"WL2.vtw"}},
        {"no index, window files there",
         [](const QString& index) { QFile::remove(index); },
         LayoutBook::IndexState::UnlistedWindowFiles,
         {"WL1.vtw", "WL2.vtw", "WL3.vtw", "WL4.vtw"}},
        {"a random index",
         [&randomIndex](const QString& index) { writeFile(index, randomIndex()); },
         LayoutBook::IndexState::Damaged,
         {"WL1.vtw", "WL2.vtw", "WL3.vtw", "WL4.vtw"}},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        {
            LayoutBook book(folder());
            for (const char* name : {"Alpha", "Beta", "Gamma"})
                addOneWindowLayout(book, name, "", 0);
            // Placed after position 1, so Delta stands second in the index although its number, 4,
            // is the highest. Place and number differ, which the cut index relies on.
            addOneWindowLayout(book, "Delta", "", 1);
            book.SaveAllLayouts();
        }
        c.damage(file("WLBook.vtp"));
        // Taken after the damage and before any book is made, so that even a write during the load
        // would show.
        const QMap<QString, QByteArray> before = folderSnapshot(folder());

        LayoutBook book(folder());
        book.LoadAllLayouts();
        EXPECT_EQ(book.Index(), c.state);
        EXPECT_EQ(book.UnlistedWindowFiles(), c.unlisted);
        EXPECT_FALSE(book.IsWritable());
        EXPECT_TRUE(book.CanRepair()) << "the page offers Repair";
        LayoutItem added(folder());
        // From here on each call that could write or delete is tried in turn: save, update and
        // delete. The snapshot must come out unchanged after all of them.
        added.IsEdit = true;
        book.AddLayout(added, "Added", "", 0);
        book.SaveAllLayouts();
        book.UpdateAllLayouts();
        book.DeleteLayout(1);
        EXPECT_EQ(folderSnapshot(folder()), before) << "a read-only archive writes nothing";

        LayoutBook again(folder());
        again.LoadAllLayouts();
        ASSERT_EQ(again.Repair(), QString());
        LayoutBook repaired(folder());
        repaired.LoadAllLayouts();
        EXPECT_EQ(repaired.Index(), LayoutBook::IndexState::Whole);
        EXPECT_TRUE(repaired.UnlistedWindowFiles().isEmpty());
        for (const QString& name : c.unlisted) {
            // Cuts the number out of the file name: "WL2.vtw" has 7 characters, so one character
            // from offset 2 is taken, which is "2". The 6 is the length of "WL" and ".vtw"
            // together.
            const qint32 number = name.mid(2, name.size() - 6).toInt();
            const auto listed =
                std::find_if(repaired.colLayout.cbegin(), repaired.colLayout.cend(),
                             [number](const LayoutItem& layout) { return layout.Sequenz == number; });
            // Ends the row before the end iterator could be dereferenced in the next check.
            ASSERT_NE(listed, repaired.colLayout.cend()) << name.toStdString();
            EXPECT_EQ(listed->colFensterInfo.size(), 1) << name.toStdString();
        }
    });
}

// An index record a save never writes (whole records overwritten with random bytes or zeros, a
// number out of place or taken twice, another file than its number's, a control character in a
// text) is no layout: it is left out, the records beside it stay, and the index is damaged, so
// nothing is written until Repair keeps it aside and lists the left-out layout's windows again.
TEST_F(LayoutBookTest, AnIndexRecordNoSaveWritesIsLeftOutAndMakesTheIndexDamaged)
{
    {
        LayoutBook book(folder());
        for (const char* name : {"One", "Two", "Three"})
            addOneWindowLayout(book, name, QStringLiteral("About ") + name, 0);
        book.SaveAllLayouts();
    }
    const QByteArray saved = readAll(file("WLBook.vtp"));
    constexpr int kSize = LayoutBook::kRecordSize;
    ASSERT_EQ(saved.size(), 3 * kSize);
    // One generator for all random contents, seeded with a fixed value. The cases draw from it in
    // the order they are written, so a new random case put between them changes the bytes of those
    // that follow.
    QRandomGenerator random(111);
    // The generator is captured by reference; each call moves it on and gives other bytes than the
    // one before.
    const auto randomBytes = [&random](int size) {
        QByteArray bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        return bytes;
    };
    // The second record with the bytes at the offset replaced.
    const auto secondWith = [&saved](int offset, const QByteArray& bytes) {
        // Works on a copy, and replaces as many bytes as it puts in, so the index keeps its three
        // whole records. Bytes that contain zeros need their length stated, as in
        // QByteArray("\x01\0\0\0", 4): a bare literal would end at the first zero.
        return QByteArray(saved).replace(kSize + offset, bytes.size(), bytes);
    };
    // A QByteArray, not the builder the sum makes, which would outlive the blanks it points at.
    const auto padded = [](const QByteArray& text, int width) -> QByteArray {
        return text + QByteArray(width - text.size(), ' ');
    };
    using State = LayoutBook::IndexState;
    // The offsets are those of the index record. Numbers are stored with the low byte first, so fe
    // ff ff ff is -2. In the case of the repeated first record, number and file agree with each
    // other, and only the number being taken already makes the record wrong. Tabs and line breaks
    // are allowed in a description, while other control characters such as 1b are not.
    const struct
    {
        const char* what;
        QByteArray content;
        State state;
        QStringList names;
    } cases[] = {
        {"as saved", saved, State::Whole, {"One", "Two", "Three"}},
        {"a name of blanks, as the dialog takes it",
         secondWith(8, QByteArray(255, ' ')),
         State::Whole,
         {"One", "", "Three"}},
        {"a tab and a line break in a description",
         secondWith(2346, "\tline\r\nnext"),
         State::Whole,
         {"One", "Two", "Three"}},
        {"random records", randomBytes(3 * kSize), State::Damaged, {}},
        {"records of zeros", QByteArray(3 * kSize, '\0'), State::Damaged, {}},
        {"records of blanks", QByteArray(3 * kSize, ' '), State::Damaged, {}},
        {"a random second record", secondWith(0, randomBytes(kSize)), State::Damaged, {"One", "Three"}},
        {"a second record of zeros",
         secondWith(0, QByteArray(kSize, '\0')),
         State::Damaged,
         {"One", "Three"}},
        {"a second record whose texts are zeros",
         secondWith(8, QByteArray(kSize - 8, '\0')),
         State::Damaged,
         {"One", "Three"}},
        {"a second record numbered 1",
         secondWith(4, QByteArray("\x01\0\0\0", 4)),
         State::Damaged,
         {"One", "Three"}},
        {"a layout number of 0", secondWith(0, QByteArray(4, '\0')), State::Damaged, {"One", "Three"}},
        {"a negative layout number", secondWith(0, "\xfe\xff\xff\xff"), State::Damaged, {"One", "Three"}},
        {"the first record's layout number and file again",
         QByteArray(saved).replace(kSize, 4, QByteArray("\x01\0\0\0", 4)).replace(kSize + 263, 7, "WL1.vtw"),
         State::Damaged,
         {"One", "Three"}},
        {"another file than the number's",
         secondWith(263, padded("WL3.vtw", 20)),
         State::Damaged,
         {"One", "Three"}},
        {"a file outside the folder",
         secondWith(263, padded("../WL2.vtw", 20)),
         State::Damaged,
         {"One", "Three"}},
        {"a control character in a name", secondWith(9, "\x07"), State::Damaged, {"One", "Three"}},
        {"a control character in a description", secondWith(2350, "\x1b"), State::Damaged, {"One", "Three"}},
    };
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.what);
        writeFile(file("WLBook.vtp"), c.content);
        // A copy kept aside by the row before must not be mistaken for this row's. It goes before
        // the snapshot is taken, so that it does not count as a change either.
        QFile::remove(file("WLBook.vtp.damaged"));
        const QMap<QString, QByteArray> before = folderSnapshot(folder());

        LayoutBook book(folder());
        // False exactly when no record could be read; one good record beside a bad one is enough
        // for true.
        EXPECT_EQ(book.LoadAllLayouts(), !c.names.isEmpty());
        EXPECT_EQ(book.Index(), c.state);
        EXPECT_EQ(names(book), c.names);
        // A record left out takes nothing from its neighbours: each layout still read has the one
        // window it was saved with.
        for (const LayoutItem& layout : book.colLayout)
            EXPECT_EQ(layout.colFensterInfo.size(), 1) << layout.LayoutName.toStdString();
        EXPECT_EQ(book.IsWritable(), c.state == State::Whole);
        EXPECT_EQ(folderSnapshot(folder()), before) << "the read writes nothing";
        if (c.state == State::Whole)
            return;

        EXPECT_TRUE(book.CanRepair());
        ASSERT_EQ(book.Repair(), QString());
        // The kept copy is the damaged content byte for byte, random records included, so nothing
        // the user had is lost by the repair.
        EXPECT_TRUE(sameText(readAll(file("WLBook.vtp.damaged")), c.content)) << "WLBook.vtp.damaged";
        LayoutBook repaired(folder());
        repaired.LoadAllLayouts();
        EXPECT_EQ(repaired.Index(), State::Whole);
        QList<qint32> numbers;
        for (const LayoutItem& layout : repaired.colLayout)
            numbers << layout.Sequenz;
        std::sort(numbers.begin(), numbers.end());
        // Sorted first, because surviving layouts and those listed again need not stand in the
        // order of their numbers. The set is complete in each damaged row, since all three window
        // files were never touched.
        EXPECT_EQ(numbers, (QList<qint32>{1, 2, 3})) << "every layout's windows listed again";
        writeFile(file("WLBook.vtp"), saved);
    });
}

// A delete rewrites the index before it deletes the window file: when the index cannot be
// written, the layout it still lists keeps its windows.
TEST_F(LayoutBookTest, ADeleteWhoseIndexCannotBeWrittenKeepsTheWindowFile)
{
    LayoutBook book(folder());
    LayoutItem layout(folder());
    layout.colFensterInfo = {fensterInfo(0, 0, 0, 0, "http://127.0.0.1/a", "A", true, true, 0)};
    layout.IsEdit = true;
    book.AddLayout(layout, "Kept", "", 0);
    book.SaveAllLayouts();
    const QByteArray windows = readAll(file("WL1.vtw"));
    ASSERT_TRUE(QFile::remove(file("WLBook.vtp")));
    ASSERT_TRUE(QDir().mkpath(file("WLBook.vtp") + "/inside")); // no file can take its place
    book.DeleteLayout(1);
    EXPECT_TRUE(sameText(readAll(file("WL1.vtw")), windows)) << "WL1.vtw";
    // DeleteLayout reports the failed index write to the error log.
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[LayoutBook.DeleteLayout()]"));
}

// A writable archive makes the missing window file of a listed layout, empty, and reads the
// layout without windows; a save removes the temporary files a killed save left beside the
// index and beside a window file, and keeps the user's own files there.
TEST_F(LayoutBookTest, AWritableArchiveMakesAMissingWindowFileAndClearsKilledSaves)
{
    {
        LayoutBook book(folder());
        book.AddLayout(LayoutItem(folder()), "One", "", 0);
        ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout added"));
        // Needed so that WL1.vtw exists before it is removed; the layout has no windows, so the
        // file is an empty one.
        book.colLayout[0].IsEdit = true;
        book.SaveAllLayouts();
    }
    ASSERT_TRUE(QFile::remove(file("WL1.vtw")));
    writeFile(file("WLBook.vtp.vtsave-xYzAbC"), "left by a killed save");
    writeFile(file("WL1.vtw.vtsave-QwErTy"), "left by a killed save");
    // Names close to those of the temporary files but without ".vtsave-" in them, one even ending
    // in the same six letters. A clean-up that matched more loosely would delete a user's file.
    const QStringList usersFiles = {"WLBook.vtp.backup", "WLBook.vtp.xYzAbC", "WL1.vtw.before"};
    for (const QString& name : usersFiles)
        writeFile(file(name), "the user's");
    LayoutBook book(folder());
    ASSERT_TRUE(book.LoadAllLayouts());
    // A missing window file is not a fault of the index, so the archive stays writable and can
    // make the file again.
    EXPECT_EQ(book.Index(), LayoutBook::IndexState::Whole);
    ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout read"));
    EXPECT_TRUE(book.colLayout[0].colFensterInfo.isEmpty());
    EXPECT_TRUE(QFile::exists(file("WL1.vtw"))) << "a missing window file is left behind empty";
    EXPECT_TRUE(sameText(readAll(file("WL1.vtw")), QByteArray())) << "WL1.vtw";
    // Gone after the load alone, as making WL1.vtw was already a save of that file. The one beside
    // the index has to wait until the index itself is written, in UpdateAllLayouts below.
    EXPECT_FALSE(QFile::exists(file("WL1.vtw.vtsave-QwErTy")));
    book.UpdateAllLayouts();
    EXPECT_FALSE(QFile::exists(file("WLBook.vtp.vtsave-xYzAbC")));
    for (const QString& name : usersFiles)
        EXPECT_EQ(readAll(file(name)), "the user's") << name.toStdString();
}

// A layout whose window file is damaged is marked, so the page leaves it out, and its file is
// never written over by a save of the archive.
TEST_F(LayoutBookTest, ADamagedWindowFileMarksItsLayout)
{
    {
        LayoutBook book(folder());
        addGoldenLayouts(book);
        book.SaveAllLayouts();
    }
    // One whole window record and 100 bytes of the second, so the size is no multiple of the
    // record size.
    const QByteArray cut = readAll(file("WL2.vtw")).left(LayoutItem::kRecordSize + 100);
    writeFile(file("WL2.vtw"), cut);
    LayoutBook book(folder());
    book.LoadAllLayouts();
    // Damage to a window file concerns its own layout only. The index is whole, so the archive can
    // still be written, in contrast to a damaged index.
    EXPECT_TRUE(book.IsWritable());
    ASSERT_TRUE(holdsEntries(book.colLayout, 2, "layout read"));
    EXPECT_FALSE(book.colLayout[0].IsDamaged());
    EXPECT_TRUE(book.colLayout[1].IsDamaged());
    // The save that follows does write, both the index and WL3.vtw. It must pass over the damaged
    // layout 2 while keeping it listed, which the count of 3 at the end shows.
    book.AddLayout(LayoutItem(folder()), "Third", "", 0);
    book.colLayout.last().IsEdit = true;
    book.SaveAllLayouts();
    EXPECT_TRUE(sameText(readAll(file("WL2.vtw")), cut)) << "WL2.vtw";
    LayoutBook again(folder());
    again.LoadAllLayouts();
    EXPECT_EQ(names(again).size(), 3);
}

// A window file of the right size whose records no save writes (zeros, random bytes, a window
// number out of its place, a state or a bar no window has, an address that is no text) is damaged
// as a cut one is: the windows before the first such record are all that is read. An empty file
// is a layout saved without windows.
TEST_F(LayoutBookTest, AWindowFileOfRecordsNoSaveWritesIsDamaged)
{
    LayoutItem saved(folder());
    saved.Sequenz = 5;
    saved.colFensterInfo = {fensterInfo(-1500, 0, 6000, 4000, "http://127.0.0.1/one", "One", true, false, 1),
                            fensterInfo(0, 0, 0, 0, QString::fromUtf8("http://127.0.0.1/zwei?ä"),
                                        QString::fromUtf8("<FEED />Zwei €"), false, true, 2)};
    ASSERT_EQ(saved.SaveAllFensterInfos(), QString());
    const QByteArray whole = readAll(file("WL5.vtw"));
    constexpr int kSize = LayoutItem::kRecordSize;
    // The counterpart for window records. A literal given here ends at its first zero byte, so
    // "\x03\x00" replaces only the low byte, which turns the second window's state from 2 into 3.
    const auto secondWith = [&whole](int offset, const QByteArray& bytes) {
        return QByteArray(whole).replace(kSize + offset, bytes.size(), bytes);
    };
    // Drawn from the global generator, so these bytes differ from run to run.
    QByteArray random(2 * kSize, '\0');
    for (char& byte : random)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));

    struct Case
    {
        const char* what;
        QByteArray content;
        int windowsRead;
        bool damaged;
    };
    // The first record is sound in each case that expects one window, so the count shows where
    // reading stopped. A toolbar value of 1 is refused, so a visible bar is not stored as 1. An
    // address may hold a tab or a line break, but not 07.
    const Case cases[] = {
        {"as saved", whole, 2, false},
        {"empty", QByteArray(), 0, false},
        {"zeros", QByteArray(2 * kSize, '\0'), 0, true},
        {"blanks", QByteArray(2 * kSize, ' '), 0, true},
        {"random bytes", random, 0, true},
        {"a second record of zeros", whole.left(kSize) + QByteArray(kSize, '\0'), 1, true},
        {"a second record numbered 1", secondWith(0, "\x01\x00"), 1, true},
        {"a state of 3", secondWith(2613, "\x03\x00"), 1, true},
        {"a toolbar of 1", secondWith(2609, "\x01\x00"), 1, true},
        {"an address bar of 2", secondWith(2611, "\x02\x00"), 1, true},
        {"a control character in the address", secondWith(20, "\x07"), 1, true},
        {"a tab and a line break in the address", secondWith(20, "\t\n"), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("WL5.vtw"), c.content);
        LayoutItem read(folder());
        read.SetFilename("WL5.vtw");
        read.LoadAllFensterInfos();
        EXPECT_EQ(read.IsDamaged(), c.damaged);
        EXPECT_EQ(read.colFensterInfo.size(), c.windowsRead);
        // The counter must agree with the windows kept, also when reading stopped early at a bad
        // record.
        EXPECT_EQ(read.ItCounter, c.windowsRead);
        if (!read.colFensterInfo.isEmpty()) {
            // The windows before the bad record must be the ones saved, not merely right in
            // number.
            EXPECT_EQ(read.colFensterInfo[0].URL, "http://127.0.0.1/one");
        }
        EXPECT_TRUE(sameText(readAll(file("WL5.vtw")), c.content))
            << "WL5.vtw: a damaged file is left as it is";
    }
}

// Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. 32767.4 rounds into
// the range, whereas 32768 is just outside and is held at 32767 rather than wrapping round to a
// negative number.
TEST_F(LayoutBookTest, GeometryIsRoundedHalvesToEvenAndHeldToSixteenBits)
{
    struct Case
    {
        double value;
        qint16 stored;
    };
    for (const Case& c : QList<Case>{{0.5, 0},
                                     {1.5, 2},
                                     {2.5, 2},
                                     {-1.5, -2},
                                     {32767.4, 32767},
                                     {32768, 32767},
                                     {45000, 32767},
                                     {-32769, -32768},
                                     {-1e9, -32768}})
        EXPECT_EQ(ClampToInt16(c.value), c.stored) << c.value;
}

// The writer of the crash test: saves two versions of the archive in turn, for ever, saying
// "saved" after each, until the test kills it. Runs only as that test's child (hence disabled).
TEST(LayoutArchiveCrashChild, DISABLED_SavesOverAndOver)
{
    const QString folder = qEnvironmentVariable("VANTREL_LAYOUT_SAVE_LOOP");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash test, which names its folder";
    // Neither book loads the folder first; each writes its own layouts over whatever is there. One
    // record against 200 makes the two versions differ plainly in size, so a mixture of both could
    // not pass for either.
    LayoutBook small(folder);
    small.AddLayout(LayoutItem(folder), "Small", "", 0);
    LayoutBook large(folder);
    for (int i = 0; i < 200; ++i)
        large.AddLayout(LayoutItem(folder), QStringLiteral("Large %1").arg(i), QString(1000, 'i'), 0);
    // Even rounds write the small book, odd rounds the large one. There is no way out of the loop
    // but the kill.
    for (int round = 0;; ++round) {
        (round % 2 ? large : small).UpdateAllLayouts();
        std::fputs("saved\n", stdout);
        // Output into a pipe is buffered, so without the flush the parent would not see the lines
        // as the saves happen and would wait in vain.
        std::fflush(stdout);
    }
}

// Kills a real process at whatever point of a save it has reached, then reads the folder as the
// next start of the program would.
TEST_F(LayoutBookTest, AWriterKilledWhileSavingLeavesTheOldOrTheNewIndex)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_LAYOUT_SAVE_LOOP", folder());
    child.setProcessEnvironment(environment);
    // The test program starts itself. The filter also matches the adding child, but that one skips
    // itself when its variable is not set, and the saving child never ends by itself.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=LayoutArchiveCrashChild.*"});
    ASSERT_TRUE(child.waitForStarted(waitLimit()));
    QByteArray output;
    // The output arrives in pieces, so it is collected and counted as a whole. Fifty saves ensure
    // that both versions have been written over each other many times before the kill.
    ASSERT_TRUE(waitFor([&] {
        output += child.readAllStandardOutput();
        return output.count("saved") >= 50;
    }));
    child.kill();
    // Waits until the process is really gone, so that no write can fall between the checks below.
    child.waitForFinished(waitLimit());

    const qsizetype size = readAll(file("WLBook.vtp")).size();
    // Either complete version is right; any other size would be a partly written index.
    EXPECT_TRUE(size == LayoutBook::kRecordSize || size == 200 * LayoutBook::kRecordSize) << size;
    LayoutBook book(folder());
    book.LoadAllLayouts();
    EXPECT_TRUE(book.IsWritable());
    EXPECT_TRUE(book.ItCounter == 1 || book.ItCounter == 200) << book.ItCounter;
}

// The writer of the add test: adds a layout of two windows and saves, for ever, saying "added"
// after each, until the test kills it. Runs only as that test's child (hence disabled).
TEST(LayoutArchiveCrashChild, DISABLED_AddsOverAndOver)
{
    const QString folder = qEnvironmentVariable("VANTREL_LAYOUT_ADD_LOOP");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the add test, which names its folder";
    LayoutBook book(folder);
    // Loaded once at the start and kept for all rounds, so the numbers go on rising and each round
    // adds one window file and one index record.
    book.LoadAllLayouts();
    for (int round = 1;; ++round) {
        LayoutItem layout(folder);
        layout.colFensterInfo = {fensterInfo(0, 0, 0, 0, "http://127.0.0.1/a", "A", true, true, 0),
                                 fensterInfo(0, 0, 0, 0, "http://127.0.0.1/b", "B", true, true, 0)};
        layout.IsEdit = true;
        book.AddLayout(layout, QStringLiteral("Layout %1").arg(round), QString(), 0);
        book.SaveAllLayouts();
        std::fputs("added\n", stdout);
        std::fflush(stdout);
    }
}

// However an add is cut short, every layout the index lists has its windows; a window file
// written for a layout the index did not list yet comes back through Repair.
TEST_F(LayoutBookTest, AWriterKilledWhileAddingLeavesEveryListedLayoutWithItsWindows)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // A folder of its own for each round, so a file left by one killed child cannot be taken
        // for the loss of the next.
        const QString roundFolder = file(QStringLiteral("round%1").arg(round));
        ASSERT_TRUE(QDir().mkpath(roundFolder));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VANTREL_LAYOUT_ADD_LOOP", roundFolder);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests",
                     "--gtest_filter=LayoutArchiveCrashChild.DISABLED_AddsOverAndOver"});
        ASSERT_TRUE(child.waitForStarted(waitLimit()));
        // 5, 12, 19 and 26 adds, so that the kills fall on archives of different sizes.
        const int adds = 5 + 7 * round;
        QByteArray output;
        ASSERT_TRUE(waitFor([&] {
            output += child.readAllStandardOutput();
            return output.count("added") >= adds;
        }));
        child.kill();
        child.waitForFinished(waitLimit());

        LayoutBook book(roundFolder);
        book.LoadAllLayouts();
        // At least as many as were reported: the child goes on adding between the last line read
        // and the kill. Each "added" was printed after its save, so none of those may be missing.
        EXPECT_GE(book.colLayout.size(), adds);
        for (const LayoutItem& layout : book.colLayout) {
            EXPECT_EQ(layout.colFensterInfo.size(), 2) << layout.LayoutName.toStdString();
            EXPECT_FALSE(layout.IsDamaged()) << layout.LayoutName.toStdString();
        }
        // Happens when the kill came after the window file and before the index that lists it.
        // Repair puts this layout last, and as the window file was written whole it has both
        // windows. If the kill fell elsewhere the book is already writable, so the check after
        // this block holds both ways.
        if (book.Index() == LayoutBook::IndexState::UnlistedWindowFiles) {
            ASSERT_EQ(book.Repair(), QString());
            ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout read"));
            EXPECT_EQ(book.colLayout.last().colFensterInfo.size(), 2);
        }
        EXPECT_TRUE(book.IsWritable());
    }
}

} // namespace
