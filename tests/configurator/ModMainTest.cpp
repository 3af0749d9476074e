/*
 * Checks the configurator's decisions in-process, without starting it: how a command line becomes
 * words, which folder and file name stand for the program, which switch applies and how a system
 * version is classed. Most cases are tables of input and expected result. Only the file name test
 * touches the disk, in a temporary folder, because a name counts only if such a file exists.
 */
#include "configurator/ModMain.h"
#include "TestFiles.h"
#include "app/Probes.h"
#include "platform/PlatformProbe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// Runs of blanks yield no empty words, but a quoted pair with nothing in it does: two such pairs
// before vantrel give three words, the first two empty.
TEST(ModMainTest, SplitCommandLineFollowsBlanksTabsAndQuotes)
{
    const struct
    {
        QString line;
        QStringList words;
    } cases[] = {
        {"vantrel /show", {"vantrel", "/show"}},
        {"/reinst \"/opt/my programs/vantrel\"", {"/reinst", "/opt/my programs/vantrel"}},
        {"\"\"", {""}},
        {"\"\" \"\" vantrel", {"", "", "vantrel"}},
        {"/show \"vantrel", {"/show"}}, // the unclosed quote is dropped
        {"/show\tvantrel", {"/show", "vantrel"}},
        {"  /hide   vantrel  ", {"/hide", "vantrel"}},
        {"pre\"fix a\"post", {"prefix a", "post"}}, // text before a quote joins it; the quote ends it
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModMain::SplitCommandLine(c.line), c.words) << c.line.toStdString();
}

// Only the last part of the path is compared, and as a whole: neither mymisc nor a misc further up
// makes the parent the program folder.
TEST(ModMainTest, ProgramFolderIsTheMiscFoldersParentInAnyCase)
{
    const std::pair<QString, QString> cases[] = {
        {"/opt/vantrel/misc", "/opt/vantrel"},          {"/opt/vantrel/MISC", "/opt/vantrel"},
        {"/opt/vantrel/Misc/", "/opt/vantrel"},         {"/opt/vantrel", "/opt/vantrel"},
        {"/opt/vantrel/mymisc", "/opt/vantrel/mymisc"}, {"/opt/misc/bin", "/opt/misc/bin"},
    };
    for (const auto& [own, program] : cases)
        EXPECT_EQ(ModMain::ProgramFolderOf(own), program) << own.toStdString();
}

TEST(ModMainTest, ProgramFileNameIsTheLastBareNameOfAFileInTheProgramFolder)
{
    QTemporaryDir folder;
    writeFile(folder.path() + "/vantrel", "");
    QDir(folder.path()).mkdir("misc");
    // On Linux a backslash is an ordinary character in a file name, so this file really exists in
    // the folder and the case with that name fails for its separator alone.
    writeFile(folder.path() + R"(/sub\vantrel)", "");
    const struct
    {
        QStringList words;
        QString name;
    } cases[] = {
        {{"/show", "vantrel"}, "vantrel"},
        {{"vantrel", "/SHOW"}, "vantrel"},
        {{"/show"}, ""},
        {{"/show", "../vantrel"}, ""},       // a word with "/" is a switch
        {{"/show", R"(sub\vantrel)"}, ""},   // nor a name with the other separator
        {{"/show", "misc"}, ""},             // a folder is no program file
        {{"/show", "other"}, ""},            // not in the program folder
        {{"/show", "vantrel", "other"}, ""}, // the last name counts
        {{"/show", "vantrel", ""}, ""},      // an empty name ends the run
    };
    // Switches are skipped in the search for the last name, so vantrel before /SHOW still counts.
    // A bad last name gives an empty result and does not fall back to an earlier good one.
    for (const auto& c : cases)
        EXPECT_EQ(ModMain::ProgramFileNameOf(c.words, folder.path()), c.name)
            << c.words.join(' ').toStdString();
}

// Unknown switches are passed over, so /other leaves the decision to /Reinst. A word must match
// whole and with its slash: neither hide nor /showall is a switch here.
TEST(ModMainTest, TheFirstOfTheThreeSwitchesDecidesInAnyCase)
{
    using ModMain::Switch;
    const struct
    {
        QStringList words;
        Switch decided;
    } cases[] = {
        {{"/hide", "/show", "vantrel"}, Switch::Hide},
        {{"vantrel", "/SHOW"}, Switch::Show},
        {{"/other", "/Reinst", "/hide"}, Switch::Reinst},
        {{"hide", "vantrel", "/showall"}, Switch::None},
        {{}, Switch::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModMain::FirstSwitchOf(c.words), c.decided) << c.words.join(' ').toStdString();
}

TEST(ModMainTest, EveryNtVersionFromSixOnCountsAsVista)
{
    const struct
    {
        OsVersionRecord record;
        // At most one of the two is set; the last row, with platform 1 instead of 2, sets neither.
        bool xp, vista;
    } cases[] = {
        {{2, 5, 1, 2600, {}}, true, false},   {{2, 6, 0, 6000, {}}, false, true},
        {{2, 6, 1, 7601, {}}, false, true},   {{2, 10, 0, 19045, {}}, false, true},
        {{1, 4, 10, 2222, {}}, false, false},
    };
    for (const auto& c : cases) {
        const AppInit::WindowsVersion version = ModMain::ClassifyWindowsVersion(c.record);
        EXPECT_EQ(version.bWinXP, c.xp) << c.record.majorVersion;
        EXPECT_EQ(version.bWinVista, c.vista) << c.record.majorVersion;
        // Version 6.1 is classed as Vista too, so this flag stays false in every row.
        EXPECT_FALSE(version.bWin7) << c.record.majorVersion;
    }
}
