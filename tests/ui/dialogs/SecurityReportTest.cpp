/*
 * Writes cookie decisions and zone entries to the registry and compares the security report built
 * from them with the expected lines. LoadSecSetting fills a plain tree of nodes, and
 * frmSecSettings shows such a tree in a widget; one lines() overload flattens each of them to
 * indented text. Whole lists are compared, so the order of the entries counts as much as their
 * place.
 */
#include "AppFixture.h"
#include "RegistryValues.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "ui/dialogs/SecurityReportTree.h"
#include "ui/dialogs/frmSecSettings.h"

#include <QKeyEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Both paths end in a backslash, so that a site's name or a subkey can be appended directly.
const QString kZoneMap = R"(Software\Microsoft\Windows\CurrentVersion\Internet Settings\ZoneMap\)";
const QString kCookies = R"(Software\Microsoft\Windows\CurrentVersion\Internet Settings\P3P\History\)";

// Numbers are the usual case; a text must be passed with REG_SZ. An empty name writes the key's
// default value.
void put(const QString& key, const QString& name, const QVariant& value,
         cRegistry::ERegistryValueTypes type = cRegistry::REG_DWORD)
{
    setRegistryValue(cRegistry::HKEY_CURRENT_USER, key, name, value, type);
}

// The tree as indented lines, each with its picture; "+" marks a node that opens expanded.
QStringList lines(const SecurityReportNode& node, int depth = 0)
{
    // At depth 1, an expanded node "Security Zones" with picture 3 becomes "  Security Zones
    // [3]+".
    QStringList result{QString(depth * 2, ' ') + node.text + " [" + QString::number(node.icon) + "]" +
                       (node.expanded ? "+" : "")};
    for (const SecurityReportNode& child : node.children)
        result << lines(child, depth + 1);
    return result;
}

// The widget's version gives the texts alone, without picture numbers or the expansion mark, so
// its expected lines are shorter.
QStringList lines(const QTreeWidgetItem* item, int depth = 0)
{
    QStringList result{QString(depth * 2, ' ') + item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        result << lines(item->child(i), depth + 1);
    return result;
}

class SecurityReportTest : public AppFixture
{
protected:
    QStringList report()
    {
        SecurityReportNode root;
        SecurityReportTree::LoadSecSetting(root);
        return lines(root);
    }
};

} // namespace

TEST_F(SecurityReportTest, AnEmptyRegistryShowsEveryGroupWithoutEntries)
{
    // A group without entries gets one placeholder line with picture 8, so that none of the five
    // groups is left bare.
    EXPECT_EQ(report(), (QStringList{
                            "Security Report [12]+",
                            "  Privacy Settings [2]+",
                            "    Allow cookies [5]",
                            "      (no entries) [8]",
                            "    Block cookies [6]",
                            "      (no entries) [8]",
                            "  Security Zones [3]+",
                            "    Local intranet [4]",
                            "      (no entries) [8]",
                            "    Trusted sites [5]",
                            "      (no entries) [8]",
                            "    Restricted sites [6]",
                            "      (no entries) [8]",
                        }));
}

TEST_F(SecurityReportTest, CookieDecisionsAndZoneEntriesGoWhereTheirValuesSay)
{
    // Of the values written here only 5 blocks. The 1, the 3, the text "five" and the key without
    // a default value all end up under the allowed cookies.
    put(kCookies + "blocked.example", "", 5);
    put(kCookies + "allowed.example", "", 1);
    put(kCookies + "other.example", "", 3);
    put(kCookies + "worded.example", "", "five", cRegistry::REG_SZ);
    put(kCookies + "bare.example", "unnamed", 5); // no default value: allowed

    // A domain without subkeys lists its own values (a number written as text too); one with
    // subkeys only theirs, under one node per zone; unknown zone numbers are left out.
    put(kZoneMap + R"(Domains\flat.example)", "https", 2);
    put(kZoneMap + R"(Domains\flat.example)", "ftp", 3);
    put(kZoneMap + R"(Domains\flat.example)", "http", "2", cRegistry::REG_SZ);
    // This value gets no line of its own, because deep.example has subkeys and then only they are
    // read.
    put(kZoneMap + R"(Domains\deep.example)", "http", 2);
    put(kZoneMap + R"(Domains\deep.example\www)", "https", 2);
    put(kZoneMap + R"(Domains\deep.example\mail)", "http", 2);
    put(kZoneMap + R"(Domains\deep.example\mail)", "ftp", 4);
    put(kZoneMap + R"(Domains\deep.example\img)", "*", 7);

    put(kZoneMap + R"(Ranges\Range1)", ":Range", "10.0.0.*", cRegistry::REG_SZ);
    put(kZoneMap + R"(Ranges\Range1)", "http", 1);
    put(kZoneMap + R"(Ranges\Range1)", "*", 1);
    put(kZoneMap + R"(Ranges\Range1)", "gopher", 1);
    // A range with an empty address is left out, although its file value names the intranet zone.
    put(kZoneMap + R"(Ranges\Range2)", ":Range", "", cRegistry::REG_SZ);
    put(kZoneMap + R"(Ranges\Range2)", "file", 1);

    EXPECT_EQ(report(), (QStringList{
                            "Security Report [12]+",
                            "  Privacy Settings [2]+",
                            "    Allow cookies [5]",
                            "      allowed.example [7]",
                            "      other.example [7]",
                            "      worded.example [7]",
                            "      bare.example [7]",
                            "    Block cookies [6]",
                            "      blocked.example [7]",
                            "  Security Zones [3]+",
                            "    Local intranet [4]",
                            "      http://10.0.0.* [7]",
                            "    Trusted sites [5]",
                            "      deep.example [7]",
                            "        https://www.deep.example [7]",
                            "        http://mail.deep.example [7]",
                            "      http://flat.example [7]",
                            "      https://flat.example [7]",
                            "    Restricted sites [6]",
                            "      deep.example [7]",
                            "        ftp://mail.deep.example [7]",
                        }));
}

// A range whose protocol value is no number ends the report where it stands; the window logs it
// and shows what was built. Esc closes the window; Enter does not.
TEST_F(SecurityReportTest, AnUnreadableRangeEndsTheReportAndTheWindowShowsWhatWasBuilt)
{
    // Domains are read before ranges, so this entry is already in the tree when the range below
    // fails.
    put(kZoneMap + R"(Domains\site.example)", "https", 4);
    put(kZoneMap + R"(Ranges\Range1)", ":Range", "192.168.*", cRegistry::REG_SZ);
    // The text "intranet" cannot be read as a number, unlike the "2" that is accepted for a domain
    // in the test above.
    put(kZoneMap + R"(Ranges\Range1)", "http", "intranet", cRegistry::REG_SZ);
    SecurityReportNode root;
    // LoadSecSetting passes the error on to its caller; the window below catches it, so its
    // constructor succeeds.
    EXPECT_THROW(SecurityReportTree::LoadSecSetting(root), AppError);

    frmSecSettings window(nullptr);
    EXPECT_EQ(window.windowTitle(), "Security Report");
    ASSERT_EQ(window.TreeView1->topLevelItemCount(), 1);
    // The intranet and trusted groups lack their "(no entries)" line here: the report ended before
    // the zones' placeholders were added, while those of the cookie groups were already in place.
    EXPECT_EQ(lines(window.TreeView1->topLevelItem(0)), (QStringList{
                                                            "Security Report",
                                                            "  Privacy Settings",
                                                            "    Allow cookies",
                                                            "      (no entries)",
                                                            "    Block cookies",
                                                            "      (no entries)",
                                                            "  Security Zones",
                                                            "    Local intranet",
                                                            "    Trusted sites",
                                                            "    Restricted sites",
                                                            "      https://site.example",
                                                        }));
    EXPECT_TRUE(readAll(AppInit::State().sTmpFolder + "/error.log").contains("frmSecSettings"));

    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    // The keys go to the tree, so this also shows that the tree does not swallow Esc before the
    // window sees it.
    QTest::keyClick(window.TreeView1, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(window.TreeView1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
