/*
 * Checks the quick and start marks, which the archive file keeps as attributes on folder elements.
 * Most tests write a small archive with a foreign declaration line, load it into a reader, change
 * or query marks, and then look at the reader and at the file. Because a save replaces that
 * declaration, the file itself shows whether a call wrote it. The last two tests check how a
 * stored folder id is matched against the marks, the final one after the ids have shifted.
 */
#include "ArchiveTestSupport.h"
#include "TestFiles.h"

namespace {

using Mark = CBookmarkArchiv::FolderMark;

// A file as another program wrote it: any save of ours rewrites the declaration line.
constexpr char kForeignDeclaration[] = "<?xml version=\"1.0\"?>\r\n";

// Marks go in directly after the id's closing quote, so they must start with a space. Title and
// inner elements are inserted unescaped and must already be valid XML.
QByteArray Folder(int id, const QByteArray& title, const QByteArray& marks = {},
                  const QByteArray& inside = {})
{
    return "<folder idinfo=\"" + QByteArray::number(id) + "\"" + marks + "><title>" + title + "</title>" +
           inside + "</folder>";
}

// A short-lived reader of the archive file, as the menus, dialogs and start-up make them.
class FolderMarks : public ::testing::Test
{
protected:
    // Can be called again within a test: it puts the foreign declaration back, so Saved starts
    // from false for the next step.
    void Write(const QByteArray& body)
    {
        writeFile(file, kForeignDeclaration + QByteArray("<vtx version=\"1.0\">") + body + "</vtx>");
        reader.SetBookmFileName(file);
        ASSERT_TRUE(reader.Load()) << reader.ParseError().toStdString();
    }
    bool Saved() const { return readAll(file).startsWith(kDeclaration); }
    QString Title(const pugi::xml_node& folder) const
    {
        return QString::fromUtf8(folder.child_value("title"));
    }
    // Gives an empty result for an unknown folder and a missing attribute as well as for an empty
    // value, since pugixml's null handles read as "".
    QByteArray Attribute(const char* id, const char* name)
    {
        return reader.GetXmlFolderNode(QString::fromLatin1(id)).attribute(name).value();
    }

    TempHome home;
    QString file = home.path() + QStringLiteral("/ARCHIV/bookmarks.xml");
    CBookmarkArchiv reader;
};

TEST_F(FolderMarks, MovingTheQuickMarkTakesItFromTheOldFolderAndSaves)
{
    Write(Folder(1, "A") + Folder(3, "C", " quick=\"set\"") + Folder(8, "H"));
    ASSERT_TRUE(reader.IsQuickFolder("3"));
    reader.SetAsQuickFolder(reader.GetXmlFolderNode("8"));
    EXPECT_FALSE(reader.IsQuickFolder("3"));
    EXPECT_TRUE(reader.IsQuickFolder("8"));
    EXPECT_TRUE(Saved());

    // A second reader loads from disk, so these checks cover the written file and not just the
    // first reader's memory.
    CBookmarkArchiv again;
    again.SetBookmFileName(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(Title(again.FindQuickFld()), "H");
    // The old folder loses the attribute itself; it is not left behind with an empty value.
    EXPECT_FALSE(again.GetXmlFolderNode("3").attribute("quick"));
}

TEST_F(FolderMarks, AMoveClearsEveryMarkAnImportBroughtIn)
{
    // Two start marks at different depths: clearing only the first one found, or only top-level
    // folders, would leave folder 3 marked.
    Write(Folder(1, "A", " start=\"set\"") + Folder(2, "B", {}, Folder(3, "C", " start=\"set\"")) +
          Folder(4, "D"));
    reader.SetAsStartFolder(reader.GetXmlFolderNode("4"));
    EXPECT_FALSE(reader.IsStartFolder("1"));
    EXPECT_FALSE(reader.IsStartFolder("3"));
    EXPECT_TRUE(reader.IsStartFolder("4"));
    EXPECT_EQ(Title(reader.FindMarkedFolder(Mark::Start)), "D");
}

TEST_F(FolderMarks, OnlyTheExactTextSetIsAMark)
{
    // Near misses: an empty value, a capital letter and a trailing space. The comparison neither
    // trims nor ignores case.
    Write(Folder(1, "A", " quick=\"\" start=\"Set\"") + Folder(2, "B", " quick=\"set \""));
    EXPECT_FALSE(reader.FindQuickFld());
    EXPECT_FALSE(reader.FindMarkedFolder(Mark::Start));
    for (const char* id : {"1", "2"}) {
        EXPECT_FALSE(reader.IsQuickFolder(id)) << id;
        EXPECT_FALSE(reader.IsStartFolder(id)) << id;
    }
    // The empty value an import leaves is overwritten, not doubled.
    reader.SetAsQuickFolder(reader.GetXmlFolderNode("1"));
    EXPECT_EQ(Attribute("1", "quick"), "set");
    // Unlike the mark's value, the id is trimmed before the lookup.
    EXPECT_TRUE(reader.IsQuickFolder(" 1 "));
    // Comparing the whole tag shows that there is one quick attribute and that the start
    // attribute, a different kind of mark, is untouched.
    EXPECT_TRUE(readAll(file).contains("<folder idinfo=\"1\" quick=\"set\" start=\"Set\">"));
}

TEST_F(FolderMarks, TheRootAndUnknownIdsCarryNoMark)
{
    // Written directly because Write uses a root without marks. An empty key makes
    // GetXmlFolderNode return the root, so its marks must not count as a folder's. "7" is an
    // unknown id and "A" is a title, not an id.
    writeFile(file, kForeignDeclaration + QByteArray("<vtx version=\"1.0\" quick=\"set\" start=\"set\">") +
                        Folder(1, "A", " start=\"set\"") + "</vtx>");
    reader.SetBookmFileName(file);
    ASSERT_TRUE(reader.Load());
    for (const char* key : {"", "   ", "7", "A"}) {
        EXPECT_FALSE(reader.IsStartFolder(key)) << '"' << key << '"';
        EXPECT_FALSE(reader.IsQuickFolder(key)) << '"' << key << '"';
    }
    EXPECT_TRUE(reader.IsStartFolder(" 1\t"));
}

TEST_F(FolderMarks, OnlyAFolderElementTakesAMark)
{
    Write(Folder(1, "A", " quick=\"set\"") +
          "<item idinfo=\"2\"><title>x</title><link>http://x/</link></item><FOLDER "
          "idinfo=\"3\"><title>C</title></FOLDER>");
    // Each target is refused: an item, an element whose name differs in case, a null node and the
    // root. The refusal has to come before the old mark is cleared, or folder 1 would lose its
    // mark with no new folder to take it.
    reader.SetAsQuickFolder(reader.GetXmlItemNode("2"));
    reader.SetAsQuickFolder(reader.FindTreeElement(u"3"));
    reader.SetAsQuickFolder(pugi::xml_node());
    reader.SetAsQuickFolder(reader.GetXmlFolderNode("")); // the root element
    EXPECT_TRUE(reader.IsQuickFolder("1"));
    EXPECT_FALSE(Saved());
}

TEST_F(FolderMarks, AResetClearsEveryMarkOfItsKindAndSavesOnlyWhenOneWent)
{
    Write(Folder(1, "A", " start=\"set\" quick=\"set\"") + Folder(2, "B", " start=\"set\""));
    reader.ResetStartFolder();
    EXPECT_FALSE(reader.FindMarkedFolder(Mark::Start));
    EXPECT_TRUE(reader.IsQuickFolder("1"));
    const QByteArray saved = readAll(file);
    EXPECT_TRUE(saved.startsWith(kDeclaration));
    EXPECT_FALSE(saved.contains("start="));
    EXPECT_TRUE(saved.contains("quick=\"set\""));

    // An empty attribute is no mark, so neither reset removes anything and the file stays as
    // written.
    Write(Folder(1, "A", " quick=\"\""));
    reader.ResetQuickFolder();
    reader.ResetStartFolder();
    EXPECT_FALSE(Saved());
}

TEST_F(FolderMarks, ASettingFollowsTheMark)
{
    // B and C inside it both carry the mark, so a setting may name either; when it names neither,
    // the first in document order, B, is used.
    Write(Folder(1, "A") + Folder(2, "B", " quick=\"set\"", Folder(3, "C", " quick=\"set\"")) +
          Folder(4, "D"));
    struct Case
    {
        const char* setting;
        const char* folder; // title, "" for none
        bool repaired;
        const char* newSetting;
    };
    // A blank setting means no folder was chosen, so the mark is not followed and nothing counts
    // as repaired, even where "  " comes back as "". " 2 " matches and keeps its spaces. "1"
    // exists but is unmarked, and "99" and "x" match no folder, so all three become "2".
    const Case cases[] = {
        {"", "", false, ""},    {"  ", "", false, ""}, {"2", "B", false, "2"}, {" 2 ", "B", false, " 2 "},
        {"3", "C", false, "3"}, {"1", "B", true, "2"}, {"99", "B", true, "2"}, {"x", "B", true, "2"},
    };
    for (const Case& c : cases) {
        const auto found = reader.FollowMark(Mark::Quick, c.setting);
        EXPECT_EQ(Title(found.folder), c.folder) << c.setting;
        EXPECT_EQ(found.settingRepaired, c.repaired) << c.setting;
        EXPECT_EQ(found.setting, c.newSetting) << c.setting;
    }
    // With no start mark in the archive there is nothing to follow, so the setting is emptied and
    // reported as repaired.
    const auto none = reader.FollowMark(Mark::Start, "2");
    EXPECT_FALSE(none.folder);
    EXPECT_TRUE(none.settingRepaired);
    EXPECT_EQ(none.setting, "");
}

TEST_F(ArchiveTest, AfterRenumberingAReaderFindsTheQuickFolderByItsMark)
{
    // The folders carry no ids here; numbering in document order makes A 1 and Q 2.
    Open("<vtx version=\"1.0\"><folder><title>A</title></folder><folder "
         "quick=\"set\"><title>Q</title></folder></vtx>");
    ASSERT_TRUE(archive.IsQuickFolder("2"));
    Select("k1");
    ASSERT_TRUE(archive.AddTreeFolder(tree, "New", false));
    // The next full rebuild numbers the new folder before the quick folder and saves.
    ASSERT_TRUE(archive.LoadArchiveFile(tree, file));

    CBookmarkArchiv reader;
    reader.SetBookmFileName(file);
    ASSERT_TRUE(reader.Load());
    // "2" was the quick folder's id before the rebuild and now belongs to an unmarked folder. The
    // mark leads to Q, which has moved to 3.
    const auto found = reader.FollowMark(CBookmarkArchiv::FolderMark::Quick, "2");
    EXPECT_TRUE(found.settingRepaired);
    EXPECT_EQ(found.setting, "3");
    EXPECT_STREQ(found.folder.child_value("title"), "Q");
}

} // namespace
