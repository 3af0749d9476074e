/*
 * Tests the rules behind the settings dialog without showing a window: SettingsForm works on the
 * two stores, Prefer and PreferExt, and talks to a view that records what it is told. A test puts
 * values into the stores, calls open() to build and load a form, edits it as a user would and
 * calls Save_Click, which checks the input and then writes the stores and their files. Most edits
 * wait for that call. The launcher box, the mail client and part of the Default button's work take
 * effect at once, which the tests show by comparing stores and files before and after.
 */
#include "ui/dialogs/SettingsForm.h"
#include "../SettingsHarness.h"
#include "AppFixture.h"
#include "FakeDesktopTools.h"
#include "RegistryValues.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "app/settings/cRegistry.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using F = SettingsForm;

// Work (id 1) holding Daily (id 2), then Music (id 3), which carries the start mark.
constexpr char kStartFolderArchive[] =
    "<?xml version='1.0'?>\n<vtx version=\"1.0\">"
    "<folder idinfo=\"1\"><title>Work</title>"
    "<folder idinfo=\"2\"><title>Daily</title></folder></folder>"
    "<folder idinfo=\"3\" start=\"set\"><title>Music</title></folder></vtx>";

// The window's side of the form: where the focus went, the warnings, the bars' reset.
struct RecordingSettingsView : SettingsForm::View
{
    // Keeps the fields in the order they were focused; the tests check both the first one and how
    // many there were.
    void FocusField(F::Field field) override { focus.push_back(field); }
    void ShowFieldRequired() override { ++warnings; }
    void ShowDefaultQuickButtons() override { ++quickButtonResets; }
    // Stands in for the question to the user: the name asked about is recorded, and the answer is
    // whatever the test has put into confirmMailClient.
    bool ConfirmDefaultMailClient(const QString& name) override
    {
        asked << name;
        return confirmMailClient;
    }
    void ShowFailure(const QString& text) override { failures << text; }

    std::vector<F::Field> focus;
    int warnings = 0;
    int quickButtonResets = 0;
    // Yes unless a test sets it to false to play a user who declines.
    bool confirmMailClient = true;
    QStringList asked;
    QStringList failures;
};

// A launcher file in the folder.
void writeLauncher(const QString& folder, const QString& fileName, const QString& name,
                   const QString& mimeTypes, const QString& exec)
{
    // The types are written as given, so that a test can leave out the closing semicolon. Without
    // a command the Exec line is missing altogether, not merely empty.
    QString content = "[Desktop Entry]\nType=Application\nName=" + name + "\nMimeType=" + mimeTypes + "\n";
    if (!exec.isEmpty())
        content += "Exec=" + exec + "\n";
    writeFile(folder + '/' + fileName, content.toUtf8());
}

QString mailClientsRegistryDefault()
{
    // No value name is set, so Value() reads the key's default value. A missing one gives an empty
    // string.
    cRegistry key;
    key.setClassKey(cRegistry::HKEY_CURRENT_USER);
    key.setSectionKey("Software\\Clients\\Mail");
    return key.Value().toString();
}

const QString kFeatureControl = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl";

// The program's opt-in value of a feature; none when it is missing.
QVariant featureValue(const QString& feature)
{
    cRegistry value;
    value.setClassKey(cRegistry::HKEY_CURRENT_USER);
    value.setSectionKey(kFeatureControl + '\\' + feature);
    // The value is named after the program. A value that another program, such as other.exe, has
    // under the same feature therefore does not count.
    value.setValueKey("vantrel.exe");
    return value.Value();
}

// Holds one form at a time, while the stores live on from one form to the next. That is how a test
// sees what an earlier form has saved.
class SettingsFormTest : public AppFixture, protected SettingsHarness
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, so that the settings are loaded in the surroundings it
        // prepares.
        AppFixture::SetUp();
        LoadSettings();
    }

    // A form over the stores as they are now, loaded as the dialog loads it.
    F& open()
    {
        // Replaces the previous form, so a reference from an earlier open() must not be used
        // afterwards. Values have to be in the stores before this call, because Load reads them.
        form = std::make_unique<F>(*prefer, *preferExt, view);
        form->Load();
        return *form;
    }

    // Functions rather than constants, because the folder is read from the program's state at the
    // time of the call.
    static QString prefPath() { return AppInit::State().sSysFolder + "/Pref.vtp"; }
    static QString prefExtPath() { return AppInit::State().sSysFolder + "/PrefExt.xml"; }

    QString selectedText(F::List list) const
    {
        // Needs a selected entry, since the index is used unchecked.
        return form->Entries(list)[size_t(form->SelectedIndex(list))].text;
    }

    RecordingSettingsView view;
    std::unique_ptr<F> form;
};

// A check box, the setting it shows, and how: the stored value that ticks it and the one
// that clears it, which OK writes back for a ticked and a cleared box.
struct FlagCase
{
    F::Check box;
    // Takes both stores, though a row uses one of them, so that settings of Prefer and PreferExt
    // can stand in the same table.
    std::function<void(Prefer&, PreferExt&, qint16)> store;
    std::function<qint16(const Prefer&, const PreferExt&)> read;
    // Not the same for all boxes: -1 for most, 1 for two of them and 0 for the inverted ones.
    qint16 tickedValue;
    qint16 clearedValue;
};

// The setter and the getter are template arguments, so the lambdas capture nothing and a row names
// just the two members, the box and its values. This one is for settings kept in Prefer.
template <auto Setter, auto Getter> FlagCase recordFlag(F::Check box, qint16 ticked, qint16 cleared)
{
    return {box, [](Prefer& p, PreferExt&, qint16 v) { (p.*Setter)(v); },
            [](const Prefer& p, const PreferExt&) { return (p.*Getter)(); }, ticked, cleared};
}

// The same for settings kept in PreferExt.
template <auto Setter, auto Getter> FlagCase extFlag(F::Check box, qint16 ticked, qint16 cleared)
{
    return {box, [](Prefer&, PreferExt& e, qint16 v) { (e.*Setter)(v); },
            [](const Prefer&, const PreferExt& e) { return (e.*Getter)(); }, ticked, cleared};
}

std::vector<FlagCase> flagCases()
{
    using P = Prefer;
    using E = PreferExt;
    // Check1 and Check7 write 1 when ticked, the others -1. Check18, Check19 and Check21 are
    // inverted: ticked writes 0 and cleared writes -1. Check6 and Check15 are not in the table,
    // because they stand for a picked folder and a launcher file and have tests of their own.
    return {
        recordFlag<&P::setStatusBar, &P::StatusBar>(F::Check1, 1, 0),
        recordFlag<&P::setStartBrowser, &P::StartBrowser>(F::Check2, -1, 0),
        recordFlag<&P::setAdresszeile, &P::Adresszeile>(F::Check3, -1, 0),
        recordFlag<&P::setToolbar, &P::Toolbar>(F::Check4, -1, 0),
        recordFlag<&P::setTabStrip, &P::TabStrip>(F::Check5, -1, 0),
        recordFlag<&P::setSoundNotify, &P::SoundNotify>(F::Check7, 1, 0),
        recordFlag<&P::setAllowOpenWin, &P::AllowOpenWin>(F::Check8, -1, 0),
        recordFlag<&P::setAllowWinInBack, &P::AllowWinInBack>(F::Check9, -1, 0),
        recordFlag<&P::setAllowResizeWin, &P::AllowResizeWin>(F::Check10, -1, 0),
        recordFlag<&P::setAllowWinRef, &P::AllowWinRef>(F::Check11, -1, 0),
        recordFlag<&P::setIEPopupBlocker, &P::IEPopupBlocker>(F::Check12, -1, 0),
        extFlag<&E::setDisableScriptDebugger, &E::DisableScriptDebugger>(F::Check13, -1, 0),
        extFlag<&E::setTabIconVisible, &E::TabIconVisible>(F::Check14, -1, 0),
        extFlag<&E::setAlwaysShowClue, &E::AlwaysShowClue>(F::Check16, -1, 0),
        extFlag<&E::setActiveRSSTitleImage, &E::ActiveRSSTitleImage>(F::Check17, -1, 0),
        extFlag<&E::setActiveRSSImages, &E::ActiveRSSImages>(F::Check18, 0, -1),
        extFlag<&E::setActiveRSSLinks, &E::ActiveRSSLinks>(F::Check19, 0, -1),
        extFlag<&E::setFadedIcons, &E::FadedIcons>(F::Check20, -1, 0),
        extFlag<&E::setActiveRSSActiveX, &E::ActiveRSSActiveX>(F::Check21, 0, -1),
        extFlag<&E::setTabNewPosLeft, &E::TabNewPosLeft>(F::Check22, -1, 0),
        extFlag<&E::setDisableScriptErrorMsg, &E::DisableScriptErrorMsg>(F::Check23, -1, 0),
        extFlag<&E::setLastSessionReload, &E::LastSessionReload>(F::Check24, -1, 0),
        recordFlag<&P::setEnableMailCheck1, &P::EnableMailCheck1>(F::CheckM1, -1, 0),
        recordFlag<&P::setEnableMailCheck2, &P::EnableMailCheck2>(F::CheckM2, -1, 0),
        recordFlag<&P::setEnableMailCheck3, &P::EnableMailCheck3>(F::CheckM3, -1, 0),
        recordFlag<&P::setEnableMailCheck4, &P::EnableMailCheck4>(F::CheckM4, -1, 0),
    };
}

// Servers, users and passwords need filling for an active mailbox to pass OK.
void fillMailboxes(F& form)
{
    // Relies on the enum listing the four mailboxes' fields one after another: TextSrv1 + 2 is
    // TextSrv3.
    for (int mailbox = 0; mailbox < 4; ++mailbox) {
        form.SetText(F::Field(F::TextSrv1 + mailbox), "pop.example");
        form.SetText(F::Field(F::TextUsr1 + mailbox), "me");
        form.SetText(F::Field(F::TextPwd1 + mailbox), "secret");
    }
}

TEST_F(SettingsFormTest, EveryCheckBoxShowsItsSettingByItsKindAndOkWritesItBack)
{
    forEachRow(flagCases(), [&](const FlagCase& c) {
        SCOPED_TRACE(testing::Message() << "check box " << int(c.box));
        forEachRow({true, false}, [&](const bool ticked) {
            // Starts from both states, so that ticking and clearing are each checked from the
            // stored value to the box and back.
            c.store(*prefer, *preferExt, ticked ? c.tickedValue : c.clearedValue);
            F& shown = open();
            EXPECT_EQ(shown.IsChecked(c.box), ticked);
            // Any number but 0 reads as set.
            if (ticked && c.tickedValue != 0) {
                // Takes a number that no box writes. Inverted boxes are left out by the condition
                // above: their ticked value is 0, and a 7 would show them cleared.
                c.store(*prefer, *preferExt, 7);
                EXPECT_TRUE(open().IsChecked(c.box));
            }
            // After the extra check the store holds 7 instead of the row's value. The box is still
            // ticked, so the edit below starts from the same state.
            F& edited = open();
            // Ticking one of CheckM1 to CheckM4 activates a mailbox, and OK would refuse one with
            // empty boxes.
            fillMailboxes(edited);
            edited.SetChecked(c.box, !ticked);
            ASSERT_TRUE(edited.Save_Click());
            // For the status bar, a stored 1 shows ticked, is cleared and comes back as 0. For
            // Check18, a stored 0 shows ticked, is cleared and comes back as -1.
            EXPECT_EQ(c.read(*prefer, *preferExt), ticked ? c.clearedValue : c.tickedValue);
        });
    });
}

TEST_F(SettingsFormTest, TextsShowAsStoredAndMailboxTextsTrimmed)
{
    // The blanks are the point of these values: the start page keeps its trailing one, while
    // server, user and password lose theirs on both sides.
    prefer->setHomeUrl("https://home.example/ ");
    prefer->setMailClient("mailer --compose");
    prefer->setMailSrv3("  pop.three.example  ");
    prefer->setUser2(" second ");
    prefer->setPwd4(" pw4 ");
    F& shown = open();
    EXPECT_EQ(shown.Text(F::Text1), "https://home.example/ ");
    EXPECT_EQ(shown.Text(F::Text3), "mailer --compose");
    EXPECT_EQ(shown.Text(F::TextSrv3), "pop.three.example");
    EXPECT_EQ(shown.Text(F::TextUsr2), "second");
    EXPECT_EQ(shown.Text(F::TextPwd4), "pw4");
    // Nothing was edited, yet the mailbox texts are stored as shown, so OK replaces the padded
    // server with the trimmed one.
    ASSERT_TRUE(shown.Save_Click());
    EXPECT_EQ(prefer->MailSrv3(), "pop.three.example");
    // A second store reads the file again, which proves that the value reached the disk and not
    // just the shared object.
    Prefer saved;
    saved.LoadPref();
    EXPECT_EQ(saved.Pwd4(), "pw4");
}

TEST_F(SettingsFormTest, ListsShowTheirSettingWithFallbacksAndKeepValuesTheyDoNotOffer)
{
    struct ListCase
    {
        const char* name;
        std::function<void()> store;
        F::List list;
        QString shown;
        std::function<int()> written; // after OK without a change
        int expectedWritten;
    };
    // Values outside a list are treated in three ways. An unknown history choice falls back to the
    // first entry, and OK then stores 0. An interval below the smallest one is raised, 0 to 1 for
    // the mail check and 1 to 2 for the tour. The larger values, 40, 31 and theme 9, are shown as
    // their number and survive OK unchanged.
    const std::vector<ListCase> cases = {
        {"history choice 7 shows the first entry", [&] { prefer->setHistoryRows(7); }, F::Combo1,
         "Store history on exit", [&] { return int(prefer->HistoryRows()); }, 0},
        {"history choice 1", [&] { prefer->setHistoryRows(1); }, F::Combo1, "Delete history on exit",
         [&] { return int(prefer->HistoryRows()); }, 1},
        {"check interval 0 shows 1", [&] { prefer->setCheckIntervall(0); }, F::Combo2, "1",
         [&] { return int(prefer->CheckIntervall()); }, 1},
        {"check interval 15", [&] { prefer->setCheckIntervall(15); }, F::Combo2, "15",
         [&] { return int(prefer->CheckIntervall()); }, 15},
        {"check interval 40 stays", [&] { prefer->setCheckIntervall(40); }, F::Combo2, "40",
         [&] { return int(prefer->CheckIntervall()); }, 40},
        {"tour interval 1 shows 2", [&] { preferExt->setVisitIntervall(1); }, F::Combo4, "2",
         [&] { return int(preferExt->VisitIntervall()); }, 2},
        {"tour interval 31 stays", [&] { preferExt->setVisitIntervall(31); }, F::Combo4, "31",
         [&] { return int(preferExt->VisitIntervall()); }, 31},
        {"theme 6", [&] { prefer->setVisualStyle(6); }, F::Combo3, "Access 2007",
         [&] { return int(prefer->VisualStyle()); }, 6},
        {"theme 0, named as the View menu names it", [&] { prefer->setVisualStyle(0); }, F::Combo3,
         "Office 2000", [&] { return int(prefer->VisualStyle()); }, 0},
        {"theme 1", [&] { prefer->setVisualStyle(1); }, F::Combo3, "Office XP",
         [&] { return int(prefer->VisualStyle()); }, 1},
        {"theme 9 stays", [&] { prefer->setVisualStyle(9); }, F::Combo3, "9",
         [&] { return int(prefer->VisualStyle()); }, 9},
    };
    forEachRow(cases, [&](const ListCase& c) {
        SCOPED_TRACE(c.name);
        c.store();
        open();
        EXPECT_EQ(selectedText(c.list), c.shown);
        ASSERT_TRUE(form->Save_Click());
        EXPECT_EQ(c.written(), c.expectedWritten);
    });

    prefer->setVisualStyle(2);
    F& theme = open();
    // With a stored theme the list offers, it has eight entries. Index and stored number agree, so
    // picking index 7 stores 7.
    ASSERT_EQ(theme.Entries(F::Combo3).size(), 8u);
    theme.Select(F::Combo3, 7);
    ASSERT_TRUE(theme.Save_Click());
    EXPECT_EQ(prefer->VisualStyle(), 7);
}

TEST_F(SettingsFormTest, PositionOptionsFollowTheirSettingsAndNoneLeavesThemUnchanged)
{
    struct PositionCase
    {
        int stored;
        F::Option tabOption;  // selected for TabAlign
        F::Option toolOption; // selected for ToolDockingPos
    };
    // The same number is put into both settings but means different options: 2 selects Option5 for
    // the tabs and Option9 for the tool window. A 0 is known to the tool window alone and a 4 to
    // the tabs alone. kOptionCount stands for no selection, since the loop below does not reach
    // it.
    const PositionCase cases[] = {
        {1, F::Option4, F::Option1},      {2, F::Option5, F::Option9},
        {3, F::Option6, F::Option8},      {0, F::kOptionCount, F::Option2},
        {4, F::Option7, F::kOptionCount}, {9, F::kOptionCount, F::kOptionCount},
    };
    forEachRow(cases, [&](const PositionCase& c) {
        SCOPED_TRACE(c.stored);
        prefer->setTabAlign(qint16(c.stored));
        preferExt->setToolDockingPos(qint16(c.stored));
        F& shown = open();
        // Depends on the order of the enum: the loop stops before Option3, which is the layout
        // start and belongs to neither position group.
        for (int option = F::Option4; option < F::Option3; ++option)
            EXPECT_EQ(shown.IsSelected(F::Option(option)), option == c.tabOption || option == c.toolOption)
                << "option index " << option;
        // Where no option is selected, OK has nothing to write, so even a stored 9 is still there
        // afterwards.
        ASSERT_TRUE(shown.Save_Click());
        EXPECT_EQ(prefer->TabAlign(), c.stored);
        EXPECT_EQ(preferExt->ToolDockingPos(), c.stored);
    });
    F& chosen = open();
    // The two choices belong to different groups, so the second does not undo the first. They are
    // stored as 3 for the tabs and 2 for the tool window.
    chosen.SelectOption(F::Option6);
    chosen.SelectOption(F::Option9);
    EXPECT_FALSE(chosen.IsSelected(F::Option4));
    ASSERT_TRUE(chosen.Save_Click());
    EXPECT_EQ(prefer->TabAlign(), 3);
    EXPECT_EQ(preferExt->ToolDockingPos(), 2);
}

TEST_F(SettingsFormTest, OkWithNothingEditedLeavesBothFilesByteForByte)
{
    // Includes values the lists do not offer, theme 9 and the intervals 40 and 45, as well as an
    // active mailbox. Any tidying of such values on load or on OK would show up as a changed byte.
    prefer->setHomeUrl("https://home.example/");
    prefer->setMailClient("mailer");
    prefer->setStartBrowser(-1);
    prefer->setLoadOption(1);
    prefer->setStatusBar(0);
    prefer->setVisualStyle(9);
    prefer->setCheckIntervall(40);
    prefer->setTabAlign(4);
    prefer->setMailSrv2("pop.example");
    prefer->setUser2("me");
    prefer->setPwd2("secret");
    prefer->setEnableMailCheck2(-1);
    prefer->setIEPopupBlocker(-1);
    prefer->SavePref();
    preferExt->setVisitIntervall(45);
    preferExt->setToolDockingPos(3);
    preferExt->setActiveRSSImages(-1);
    preferExt->setLastSessionReload(0);
    preferExt->SavePrefExt();
    // The files to compare with are written by the stores themselves, so a difference can only
    // come from what the form has changed.
    const QByteArray pref = readAll(prefPath());
    const QByteArray prefExt = readAll(prefExtPath());

    ASSERT_TRUE(open().Save_Click());
    EXPECT_TRUE(form->Confirmed());
    EXPECT_EQ(readAll(prefPath()), pref);
    EXPECT_EQ(readAll(prefExtPath()), prefExt);
}

TEST_F(SettingsFormTest, TheLayoutStartExcludesTheOtherStartBoxes)
{
    // Load option 2 is the layout start. The two other start settings are switched on as well,
    // which the dialog does not allow, to show that the layout wins when the form loads.
    prefer->setLoadOption(2);
    prefer->setStartBrowser(-1);
    preferExt->setLastSessionReload(-1);
    prefer->setLayout("  /home/me/work.vtlt  ");
    F& shown = open();
    EXPECT_TRUE(shown.IsSelected(F::Option3));
    EXPECT_FALSE(shown.IsChecked(F::Check2));
    EXPECT_FALSE(shown.IsChecked(F::Check24));
    EXPECT_FALSE(shown.IsChecked(F::Check6));
    EXPECT_TRUE(shown.IsEnabled(F::Text16));
    EXPECT_TRUE(shown.IsEnabled(F::LayoutSearch_Btn));
    EXPECT_EQ(shown.Text(F::Text16), "/home/me/work.vtlt");

    // Ticking the start page clears the layout option for good.
    shown.SetChecked(F::Check2, true);
    EXPECT_FALSE(shown.IsSelected(F::Option3));
    EXPECT_FALSE(shown.IsEnabled(F::Text16));
    EXPECT_FALSE(shown.IsEnabled(F::LayoutSearch_Btn));
    // Clearing the box again does not bring the layout option back; no start choice is left.
    shown.SetChecked(F::Check2, false);
    EXPECT_FALSE(shown.IsSelected(F::Option3));

    // Selected again, then Default: the last ticked box, Check24, clears it.
    shown.SelectOption(F::Option3);
    EXPECT_TRUE(shown.IsEnabled(F::Text16));
    shown.Standard_Click();
    EXPECT_FALSE(shown.IsSelected(F::Option3));
    EXPECT_TRUE(shown.IsChecked(F::Check24));
}

TEST_F(SettingsFormTest, StartRuleAtOk)
{
    // The archive marks Music as its start folder, so the last case can show that this mark is not
    // taken over unasked.
    writeFile(AppInit::State().sBookmarkFile, kStartFolderArchive);
    struct StartCase
    {
        const char* name;
        std::function<void(F&)> edit;
        int loadOption;
        QString layout;
    };
    // Load option 0 means no special start, 1 the start page and 2 the layout. A layout without a
    // path opens nothing, so OK falls back to 0, and a start folder that was ticked but not picked
    // leaves the 0 as it was.
    const StartCase cases[] = {
        {"layout with an empty path",
         [](F& f) {
             f.SelectOption(F::Option3);
             f.SetText(F::Text16, "");
         },
         0, ""},
        {"layout with a path",
         [](F& f) {
             f.SelectOption(F::Option3);
             f.SetText(F::Text16, "/l/a.vtlt");
         },
         2, "/l/a.vtlt"},
        {"start page", [](F& f) { f.SetChecked(F::Check2, true); }, 1, ""},
        {"start folder ticked without a pick changes nothing", [](F& f) { f.SetChecked(F::Check6, true); }, 0,
         ""},
    };
    forEachRow(cases, [&](const StartCase& c) {
        SCOPED_TRACE(c.name);
        // OK has written the stores in the row before, so each row starts again from no start
        // choice.
        prefer->setStartBrowser(0);
        prefer->setLoadOption(0);
        prefer->setLayout("");
        F& shown = open();
        c.edit(shown);
        ASSERT_TRUE(shown.Save_Click());
        EXPECT_EQ(prefer->LoadOption(), c.loadOption);
        EXPECT_EQ(prefer->Layout(), c.layout);
        EXPECT_TRUE(prefer->Group().isEmpty());
    });
}

TEST_F(SettingsFormTest, APickedStartFolderBecomesTheOnlyMarkedOneOnOkAlone)
{
    writeFile(AppInit::State().sBookmarkFile, kStartFolderArchive);
    prefer->setStartBrowser(-1);
    prefer->setLoadOption(1);
    F& shown = open();
    EXPECT_TRUE(shown.IsChecked(F::Check2));
    shown.SetChecked(F::Check6, true);
    EXPECT_TRUE(shown.IsEnabled(F::StartFolder_Btn));
    // Takes the folder's id and the path shown to the user. Until OK this lives in the form alone,
    // so the archive file still marks folder 3.
    shown.Update("2", "Work\\Daily");
    EXPECT_EQ(shown.Text(F::Text5), "Work\\Daily");
    EXPECT_TRUE(readAll(AppInit::State().sBookmarkFile).contains("idinfo=\"3\" start=\"set\""));

    ASSERT_TRUE(shown.Save_Click());
    // Load option 3 is the start folder. It outranks the start page, whose own setting
    // nevertheless keeps its -1.
    EXPECT_EQ(prefer->LoadOption(), 3);
    EXPECT_EQ(prefer->StartBrowser(), -1);
    EXPECT_EQ(prefer->Group(), "Work\\Daily");
    EXPECT_EQ(prefer->GroupFile(), "2");
    CBookmarkArchiv archive;
    ASSERT_TRUE(archive.Load(AppInit::State().sBookmarkFile));
    // Read back from the file: OK has moved the mark from folder 3 to folder 2, so exactly one
    // folder carries it.
    EXPECT_EQ(archive.oDOMDoc().select_nodes("//folder[@start='set']").size(), 1u);
    EXPECT_TRUE(archive.IsStartFolder("2"));
}

TEST_F(SettingsFormTest, AStoredStartFolderIsClearedOnlyWhenTheReadArchiveDoesNotMarkIt)
{
    struct StoredCase
    {
        const char* name;
        QByteArray archive; // empty: no archive file
        bool kept;
    };
    // A stored folder is dropped only on evidence. An archive that was read and carries no mark
    // clears it, while a broken or missing file says nothing about the folder, and the setting
    // stays.
    const StoredCase cases[] = {
        {"marked", kStartFolderArchive, true},
        {"not marked", QByteArray(kStartFolderArchive).replace(" start=\"set\"", ""), false},
        {"archive unreadable", "<vtx><folder", true},
        {"no archive", {}, true},
    };
    prefer->setStartBrowser(0);
    forEachRow(cases, [&](const StoredCase& c) {
        SCOPED_TRACE(c.name);
        // Removes the file of the row before, or the case without an archive would find one.
        QFile::remove(AppInit::State().sBookmarkFile);
        if (!c.archive.isEmpty())
            writeFile(AppInit::State().sBookmarkFile, c.archive);
        prefer->setGroup("Music");
        prefer->setGroupFile("3");
        prefer->setLoadOption(3);
        F& shown = open();
        EXPECT_EQ(shown.IsChecked(F::Check6), c.kept);
        EXPECT_EQ(shown.Text(F::Text5), c.kept ? "Music" : "");
        // The store is already changed here, before OK: loading the form clears the folder's id.
        // The load option follows only with Save_Click, from 3 to 0.
        EXPECT_EQ(prefer->GroupFile(), c.kept ? "3" : "");
        ASSERT_TRUE(shown.Save_Click());
        EXPECT_EQ(prefer->LoadOption(), c.kept ? 3 : 0);
        EXPECT_EQ(prefer->Group(), c.kept ? "Music" : "");
    });
}

TEST_F(SettingsFormTest, AStoredStartFolderFollowsTheMarkOfARenumberedArchive)
{
    writeFile(AppInit::State().sBookmarkFile, kStartFolderArchive);
    prefer->setGroup("Music");
    // The archive has no folder 7. Its start mark is on folder 3, so loading follows the mark and
    // puts the new id into the store, while the name stays.
    prefer->setGroupFile("7");
    F& shown = open();
    EXPECT_TRUE(shown.IsChecked(F::Check6));
    EXPECT_EQ(prefer->GroupFile(), "3");
    EXPECT_EQ(shown.Text(F::Text5), "Music");
}

TEST_F(SettingsFormTest, MailboxesAreCheckedOnlyWhenActive)
{
    struct MailboxCase
    {
        const char* name;
        int mailbox;
        QString server, user, password;
        bool active;
        F::Field focus; // kFieldCount: passes
    };
    // Mailboxes count from 0 here, so 2 means mailbox 3 and its fields are TextSrv1 + 2 and so on.
    // A user or password made of blanks counts as missing. An inactive mailbox may stay empty.
    const MailboxCase cases[] = {
        {"mailbox 3 with a password of blanks", 2, "pop", "me", "   ", true, F::TextPwd3},
        {"mailbox 4 with a password of blanks", 3, "pop", "me", "   ", true, F::TextPwd4},
        {"mailbox 1 without a server", 0, "", "me", "pw", true, F::TextSrv1},
        {"mailbox 2 without a user", 1, "pop", " ", "pw", true, F::TextUsr2},
        {"inactive and empty", 1, "", "", "", false, F::kFieldCount},
        {"active and complete", 0, "pop", "me", "pw", true, F::kFieldCount},
    };
    forEachRow(cases, [&](const MailboxCase& c) {
        SCOPED_TRACE(c.name);
        // Brings the file in line with the store, so that a refused OK can be recognised by an
        // unchanged file.
        prefer->SavePref();
        const QByteArray before = readAll(prefPath());
        // Clears the records in place. The view object itself stays, because forms are built on a
        // reference to it.
        view = {};
        F& shown = open();
        // The form moves no focus before it is told that the window is shown.
        shown.SetShown(true);
        shown.SetText(F::Field(F::TextSrv1 + c.mailbox), c.server);
        shown.SetText(F::Field(F::TextUsr1 + c.mailbox), c.user);
        shown.SetText(F::Field(F::TextPwd1 + c.mailbox), c.password);
        // Ticked after the texts are set, because activating a mailbox with an empty server moves
        // the focus at once. That move is removed from the record below, so that what remains
        // comes from OK.
        shown.SetChecked(F::Check(F::CheckM1 + c.mailbox), c.active);
        // An unrelated edit that shows whether anything was written: it may reach the store only
        // if all checks pass.
        shown.SetText(F::Text1, "https://changed.example/");
        view.focus.clear();
        const bool passes = c.focus == F::kFieldCount;
        // 13 is the Enter key, which acts as OK here. The result says whether the form accepted
        // it.
        EXPECT_EQ(shown.KeyPressed(13), passes);
        EXPECT_EQ(shown.Confirmed(), passes);
        if (passes) {
            EXPECT_EQ(view.warnings, 0);
            EXPECT_EQ(prefer->HomeUrl(), "https://changed.example/");
        } else {
            // One focus and one warning: the check stops at the first missing box instead of
            // reporting several.
            ASSERT_EQ(view.focus.size(), 1u);
            EXPECT_EQ(view.focus[0], c.focus);
            EXPECT_EQ(view.warnings, 1);
            EXPECT_NE(prefer->HomeUrl(), "https://changed.example/");
            EXPECT_EQ(readAll(prefPath()), before);
        }
        // Rows that pass have changed the store, so the start page and the four switches are put
        // back for the next row.
        prefer->setHomeUrl("");
        prefer->setEnableMailCheck1(0);
        prefer->setEnableMailCheck2(0);
        prefer->setEnableMailCheck3(0);
        prefer->setEnableMailCheck4(0);
    });
    // 27 is Esc, which leaves the form unconfirmed.
    EXPECT_FALSE(open().KeyPressed(27));
    EXPECT_FALSE(form->Confirmed());
}

// F12 and every new window open the start page: OK refuses to leave it empty, as it refuses an
// active mailbox without its server.
TEST_F(SettingsFormTest, TheStartPageIsRequired)
{
    prefer->setHomeUrl("https://home.example/");
    prefer->SavePref();
    const QByteArray before = readAll(prefPath());
    // A missing text and one of blanks are both refused.
    forEachRow({QString(), QStringLiteral("   ")}, [&](const QString& blank) {
        view = {};
        F& shown = open();
        shown.SetShown(true);
        shown.SetText(F::Text1, blank);
        // A second edit, valid by itself, shows that a refused OK writes nothing at all and not
        // just everything but the start page.
        shown.SetText(F::Text2, "https://search.example/?q=");
        EXPECT_FALSE(shown.Save_Click());
        EXPECT_FALSE(shown.Confirmed());
        ASSERT_EQ(view.focus.size(), 1u);
        EXPECT_EQ(view.focus[0], F::Text1);
        EXPECT_EQ(view.warnings, 1);
        EXPECT_EQ(prefer->HomeUrl(), "https://home.example/");
        EXPECT_EQ(readAll(prefPath()), before);
    });
    F& shown = open();
    // A blank page is still a page: the field must hold something, but not a web address.
    shown.SetText(F::Text1, "about:blank");
    EXPECT_TRUE(shown.Save_Click());
    EXPECT_EQ(prefer->HomeUrl(), "about:blank");
}

TEST_F(SettingsFormTest, ActivatingAMailboxEnablesItsBoxesAndFocusesAnEmptyServer)
{
    F& shown = open();
    EXPECT_FALSE(shown.IsEnabled(F::TextSrv2));
    shown.SetChecked(F::CheckM2, true);
    EXPECT_TRUE(view.focus.empty()) << "no focus moves before the window shows";
    EXPECT_TRUE(shown.IsEnabled(F::TextSrv2));
    EXPECT_TRUE(shown.IsEnabled(F::TextUsr2));
    EXPECT_TRUE(shown.IsEnabled(F::TextPwd2));
    EXPECT_FALSE(shown.IsEnabled(F::TextPwd3));

    shown.SetShown(true);
    shown.SetChecked(F::CheckM3, true);
    ASSERT_EQ(view.focus.size(), 1u);
    EXPECT_EQ(view.focus[0], F::TextSrv3);
    shown.SetText(F::TextSrv4, "  ");
    shown.SetChecked(F::CheckM4, true);
    EXPECT_EQ(view.focus.size(), 1u) << "a server of blanks is not empty";
    // The server of mailbox 3 is still empty, so a repeated activation would move the focus again.
    // Setting a box to the state it already has must not count as one.
    shown.SetChecked(F::CheckM3, true);
    EXPECT_EQ(view.focus.size(), 1u) << "ticking a ticked box runs nothing";
}

TEST_F(SettingsFormTest, ClearingPagesMayOpenWindowsDisablesTheWindowOptionsKeepingTheirTicks)
{
    prefer->setAllowOpenWin(-1);
    prefer->setAllowWinRef(-1);
    F& shown = open();
    EXPECT_TRUE(shown.IsEnabled(F::Check11));
    shown.SetChecked(F::Check8, false);
    for (F::Check box : {F::Check9, F::Check10, F::Check11})
        EXPECT_FALSE(shown.IsEnabled(box));
    // The boxes are only greyed out, and Check11 still shows the tick it had before.
    EXPECT_TRUE(shown.IsChecked(F::Check11));

    // The same dependency must hold right after loading, without a click on Check8.
    prefer->setAllowOpenWin(0);
    EXPECT_FALSE(open().IsEnabled(F::Check9));
}

TEST_F(SettingsFormTest, DefaultPutsTheDefaultColumnAndCancelKeepsAllButTheImmediateChanges)
{
    const QString link = AppInit::State().sQuickLaunchLink;
    // With an empty path the launcher checks below would prove nothing.
    ASSERT_FALSE(link.isEmpty());
    // These values differ from the defaults, such as theme 1 against 6 and an interval of 3
    // against 10, so that a box left untouched by the Default button would be noticed.
    prefer->setVisualStyle(1);
    prefer->setCheckIntervall(3);
    prefer->setMailSrv1("pop.example");
    prefer->setEnableMailCheck1(-1);
    prefer->setAllowWinInBack(-1);
    preferExt->setAlwaysShowClue(0);
    preferExt->setActiveRSSImages(0);
    prefer->SavePref();
    preferExt->SavePrefExt();
    const QByteArray pref = readAll(prefPath());
    const QByteArray prefExt = readAll(prefExtPath());

    F& shown = open();
    shown.Standard_Click();
    EXPECT_EQ(shown.Text(F::Text1), "https://vantrel.example.org/");
    EXPECT_EQ(shown.Text(F::Text2), "https://duckduckgo.com/");
    EXPECT_TRUE(shown.Text(F::Text4).endsWith("/search.html"));
    EXPECT_EQ(selectedText(F::Combo3), "Access 2007");
    EXPECT_EQ(selectedText(F::Combo2), "10");
    EXPECT_EQ(selectedText(F::Combo4), "2");
    EXPECT_EQ(shown.SelectedIndex(F::Combo1), 0);
    for (F::Check box :
         {F::Check1, F::Check3, F::Check4, F::Check5, F::Check8, F::Check11, F::Check13, F::Check14,
          F::Check15, F::Check16, F::Check17, F::Check19, F::Check20, F::Check21, F::Check23, F::Check24})
        EXPECT_TRUE(shown.IsChecked(box)) << "check box " << int(box);
    for (F::Check box :
         {F::Check2, F::Check6, F::Check7, F::Check9, F::Check10, F::Check18, F::Check22, F::CheckM1})
        EXPECT_FALSE(shown.IsChecked(box)) << "check box " << int(box);
    EXPECT_TRUE(shown.IsSelected(F::Option4));
    EXPECT_TRUE(shown.IsSelected(F::Option1));
    // A mailbox is switched off by Default, but its server, user and password are left for the
    // user to keep.
    EXPECT_EQ(shown.Text(F::TextSrv1), "pop.example") << "the mailbox boxes stay";
    EXPECT_TRUE(shown.DefaultsApplied());

    // Cancel: only the launcher and AlwaysShowClue were changed, at once.
    form.reset();
    EXPECT_TRUE(QFileInfo::exists(link));
    // Changed in the store alone. The file comparison below shows that it was not saved, while the
    // theme and the rest have not even reached the store.
    EXPECT_EQ(preferExt->AlwaysShowClue(), -1);
    EXPECT_EQ(prefer->VisualStyle(), 1);
    EXPECT_EQ(readAll(prefPath()), pref);
    EXPECT_EQ(readAll(prefExtPath()), prefExt);
    EXPECT_EQ(view.quickButtonResets, 0);
}

TEST_F(SettingsFormTest, DefaultThenOkResetsTheToolPanelOverTheUsersChoices)
{
    // Starts from hidden panels, so that the -1 expected after OK can only come from the reset.
    preferExt->setToolBookmVisible(0);
    preferExt->setToolMailVisible(0);
    preferExt->setActivePageNew(0);
    F& shown = open();
    shown.Standard_Click();
    // By themselves these two edits would store 0 for the position and 0 for the session reload.
    // After a Default, OK sets the tool panel's values once more, so 1 and -1 are stored instead.
    shown.SelectOption(F::Option2); // tool window left
    shown.SetChecked(F::Check24, false);
    ASSERT_TRUE(shown.Save_Click());
    EXPECT_EQ(preferExt->ToolDockingPos(), 1);
    EXPECT_EQ(preferExt->LastSessionReload(), -1);
    EXPECT_EQ(preferExt->ToolBookmVisible(), -1);
    EXPECT_EQ(preferExt->ToolMailVisible(), -1);
    EXPECT_EQ(preferExt->ActivePageNew(), -1);
    EXPECT_EQ(view.quickButtonResets, 1);
    // The mark left by Default is used up by one OK, so a later OK does not reset the panel again.
    EXPECT_FALSE(shown.DefaultsApplied());
    PreferExt saved(*prefer);
    saved.LoadPrefExt();
    EXPECT_EQ(saved.ToolDockingPos(), 1);

    // Without Default, the choice holds.
    F& again = open();
    // The same choice as above now stores 0, and the count of resets stays at 1.
    again.SelectOption(F::Option2);
    ASSERT_TRUE(again.Save_Click());
    EXPECT_EQ(preferExt->ToolDockingPos(), 0);
    EXPECT_EQ(view.quickButtonResets, 1);
}

TEST_F(SettingsFormTest, TheQuickLaunchBoxMakesAndRemovesTheLauncherAtOnce)
{
    const QString link = AppInit::State().sQuickLaunchLink;
    F& shown = open();
    // The box reflects whether the launcher file exists, not a stored setting. None has been made
    // yet.
    EXPECT_FALSE(shown.IsChecked(F::Check15));
    shown.SetChecked(F::Check15, true);
    ASSERT_TRUE(QFileInfo::exists(link));
    // Replaces the contents with a marker: if it is still there later, the launcher has not been
    // written again.
    writeFile(link, "kept");
    EXPECT_TRUE(open().IsChecked(F::Check15));
    // open() has replaced the form above, so the test goes on through the member and no longer
    // through the old reference.
    form->SetChecked(F::Check15, false);
    form->SetChecked(F::Check15, true);
    EXPECT_NE(readAll(link), "kept") << "cleared and ticked again makes it anew";
    writeFile(link, "kept");
    form->SetChecked(F::Check15, true);
    EXPECT_EQ(readAll(link), "kept") << "ticking a ticked box makes nothing new";
    form->SetChecked(F::Check15, false);
    EXPECT_FALSE(QFileInfo::exists(link));
}

TEST_F(SettingsFormTest, MailClientsAreTheMailtoLaunchersTheUsersFirstEachOnce)
{
    const QString user = home.path() + "/user-apps";
    const QString system = home.path() + "/system-apps";
    // The mail type is one of several here, and the %u placeholder must be cut from the command:
    // "mailer --compose %u" is listed as "mailer --compose".
    writeLauncher(user, "first.desktop", "First Mail", "text/plain;x-scheme-handler/mailto;",
                  "mailer --compose %u");
    // Neither a closing semicolon nor a command is needed for a launcher to be listed; its command
    // is then empty.
    writeLauncher(user, "second.desktop", "Second Mail", "x-scheme-handler/mailto", "");
    writeLauncher(user, "viewer.desktop", "Viewer", "text/plain;", "viewer %f");
    // Has the same file name as the user's launcher and is therefore hidden by it, whatever name
    // it shows.
    writeLauncher(system, "first.desktop", "System First", "x-scheme-handler/mailto;", "other");
    writeLauncher(system, "alpha.desktop", "Alpha Mail", "x-scheme-handler/mailto;", "alpha -m");
    // The order of the folders decides which launcher wins and which comes first. The folder that
    // does not exist is passed over without an error.
    const auto clients = F::LoadMailClients({user, system, home.path() + "/missing"});
    QStringList listed;
    for (const F::MailClient& client : clients)
        listed << client.name + '|' + client.launcher + '|' + client.command;
    EXPECT_EQ(listed, (QStringList{"First Mail|first.desktop|mailer --compose", "Second Mail|second.desktop|",
                                   "Alpha Mail|alpha.desktop|alpha -m"}));
}

TEST_F(SettingsFormTest, PickingAMailClientMakesItTheDesktopsDefaultAndTheSettingAtOnce)
{
    // XDG_DATA_HOME is the desktop standard's place for the user's own data, and launchers lie in
    // its applications folder. They must be written before open(), which loads the list.
    const QString applications = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications");
    writeLauncher(applications, "first.desktop", "First Mail", "x-scheme-handler/mailto;",
                  "mailer --compose %u");
    writeLauncher(applications, "second.desktop", "Second Mail", "x-scheme-handler/mailto;", "");
    // Records the calls to the desktop's tools, so the test can check the exact command line.
    FakeDesktopTools tools(home.path() + "/tools");
    prefer->setMailClient("old-mailer");
    F& shown = open();
    const auto& clients = shown.MailClients();
    // Looks launchers up by file name, so that the test does not depend on their place in the
    // list. Both indexes are taken now, because the list belongs to this form and ends with it.
    const auto indexOf = [&](const QString& launcher) {
        for (size_t n = 0; n < clients.size(); ++n) {
            if (clients[n].launcher == launcher)
                return int(n);
        }
        return -1;
    };
    const int first = indexOf("first.desktop");
    const int second = indexOf("second.desktop");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    view.confirmMailClient = false;
    // Picking an entry puts its name into the text box first. When the user declines, the form has
    // to restore the command that stood there.
    shown.SetText(F::Text3, "First Mail");
    shown.Text3_Click(first);
    EXPECT_EQ(view.asked, QStringList{"First Mail"});
    EXPECT_EQ(shown.Text(F::Text3), "old-mailer");
    EXPECT_TRUE(tools.calls().isEmpty());

    view.confirmMailClient = true;
    shown.Text3_Click(first);
    // One confirmed pick changes three places: the desktop's default by launcher file, the
    // registry's default by name, and the setting by command.
    EXPECT_EQ(tools.calls(), QStringList{"xdg-mime default first.desktop x-scheme-handler/mailto"});
    EXPECT_EQ(mailClientsRegistryDefault(), "First Mail");
    EXPECT_EQ(shown.Text(F::Text3), "mailer --compose");
    {
        // Read from the file while the form is still open and OK has not been pressed.
        Prefer saved;
        saved.LoadPref();
        EXPECT_EQ(saved.MailClient(), "mailer --compose");
    }
    form.reset(); // Cancel keeps the choice
    EXPECT_EQ(prefer->MailClient(), "mailer --compose");

    // A launcher without a command can still become the default; the setting then ends up empty
    // instead of keeping the previous command.
    open().Text3_Click(second);
    EXPECT_EQ(form->Text(F::Text3), "");
    EXPECT_EQ(prefer->MailClient(), "");
    EXPECT_EQ(mailClientsRegistryDefault(), "Second Mail");
    EXPECT_TRUE(view.failures.isEmpty());
}

TEST_F(SettingsFormTest, AFailingDesktopToolIsShownAndTheRegistryKeepsItsDefault)
{
    const QString applications = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications");
    writeLauncher(applications, "first.desktop", "First Mail", "x-scheme-handler/mailto;", "mailer");
    // The 3 is the exit code the tool ends with, and the message to the user must name it.
    FakeDesktopTools tools(home.path() + "/tools", 0, 3);
    F& shown = open();
    ASSERT_FALSE(shown.MailClients().empty());
    shown.Text3_Click(0);
    ASSERT_EQ(view.failures.size(), 1);
    EXPECT_TRUE(view.failures[0].contains("exit code 3")) << view.failures[0].toStdString();
    // The registry is left alone when the tool fails, so it does not name a client that the
    // desktop has not accepted.
    EXPECT_EQ(mailClientsRegistryDefault(), "");
}

TEST_F(SettingsFormTest, OptInRowsWriteOnlyWhatChangedAndSkipVanishedFeatures)
{
    // Four starting states: FEATURE_ON has the program's value at 1, FEATURE_GONE has it at 0, and
    // the other two hold a value of another program only, which must show as not ticked.
    setRegistryValue(cRegistry::HKEY_CURRENT_USER, kFeatureControl + "\\FEATURE_ON", "vantrel.exe", 1,
                     cRegistry::REG_DWORD);
    setRegistryValue(cRegistry::HKEY_CURRENT_USER, kFeatureControl + "\\FEATURE_UNSET", "other.exe", 1,
                     cRegistry::REG_DWORD);
    setRegistryValue(cRegistry::HKEY_CURRENT_USER, kFeatureControl + "\\FEATURE_TICKED", "other.exe", 1,
                     cRegistry::REG_DWORD);
    setRegistryValue(cRegistry::HKEY_CURRENT_USER, kFeatureControl + "\\FEATURE_GONE", "vantrel.exe", 0,
                     cRegistry::REG_DWORD);
    F& shown = open();
    shown.LoadSecFeatures();
    std::map<QString, int> rows;
    // Rows are found by name, since their order is not part of the test. The count is checked
    // next, before the lookups, because looking up a missing name in the map would quietly give
    // row 0.
    for (size_t row = 0; row < shown.SecFeatures().size(); ++row)
        rows[shown.SecFeatures()[row].name] = int(row);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(shown.SecFeatures()[size_t(rows["FEATURE_ON"])].ticked);
    EXPECT_FALSE(shown.SecFeatures()[size_t(rows["FEATURE_UNSET"])].ticked);
    EXPECT_FALSE(shown.SecFeatures()[size_t(rows["FEATURE_GONE"])].ticked);

    shown.SetSecFeature(rows["FEATURE_TICKED"], true);
    shown.SetSecFeature(rows["FEATURE_GONE"], true);
    cRegistry gone;
    gone.setClassKey(cRegistry::HKEY_CURRENT_USER);
    gone.setSectionKey(kFeatureControl + "\\FEATURE_GONE");
    // The key disappears between the user's tick and the writing. The form still holds the edited
    // row and has to notice that its feature is gone.
    ASSERT_TRUE(gone.DeleteKey());
    shown.UpdateSecFeatures();
    EXPECT_EQ(featureValue("FEATURE_ON").toInt(), 1);
    EXPECT_FALSE(featureValue("FEATURE_UNSET").isValid()) << "a row left as it was writes nothing";
    EXPECT_EQ(featureValue("FEATURE_TICKED").toInt(), 1);
    EXPECT_FALSE(gone.KeyExists()) << "no key is made";
    // A vanished feature is an expected case, so it leaves no trace in the error log.
    EXPECT_FALSE(QFile::exists(AppInit::ErrorLogPath()));

    // Clearing a row that was on writes 0 and does not delete the value.
    shown.SetSecFeature(rows["FEATURE_ON"], false);
    shown.UpdateSecFeatures();
    EXPECT_EQ(featureValue("FEATURE_ON").toInt(), 0);
}

TEST_F(SettingsFormTest, ThePickersNameTheirFilesAndTakeTheAnswer)
{
    struct PickerCase
    {
        F::Picker picker;
        QString title;
        QString filter;
        bool keepsLastFolder;
        QString answer;
        F::Field target;
        QString taken;
    };
    // The filter holds a description and its patterns, divided by "|". The first two pickers trim
    // the answer, while the layout picker takes it with its leading blank; it is also the only one
    // that keeps the last folder.
    const PickerCase cases[] = {
        {F::SearchEngineFilePicker, "Choose Search Engine File...", "HTML File (*.htm;*.html)|*.htm;*.html",
         false, "  /e/engines.html ", F::Text4, "/e/engines.html"},
        {F::MailProgramPicker, "Choose E-mail Application...", "Application (*)|*", false,
         " /usr/bin/mailer ", F::Text3, "/usr/bin/mailer"},
        {F::LayoutFilePicker, "Choose Window Layout File...", "Window Layout File (*.vtlt)|*.vtlt", true,
         " /l/work.vtlt", F::Text16, " /l/work.vtlt"},
    };
    F& shown = open();
    for (const PickerCase& c : cases) {
        const F::FilePicker picker = F::PickerFor(c.picker);
        EXPECT_EQ(picker.title, c.title);
        EXPECT_EQ(picker.filter, c.filter);
        EXPECT_EQ(picker.keepsLastFolder, c.keepsLastFolder);
        EXPECT_EQ(picker.target, c.target);
        shown.SetText(c.target, "kept");
        // An empty answer is how a cancelled file dialog arrives here.
        shown.TakePickedFile(picker, "");
        EXPECT_EQ(shown.Text(c.target), "kept") << "Cancel keeps the text";
        shown.TakePickedFile(picker, c.answer);
        EXPECT_EQ(shown.Text(c.target), c.taken);
    }
    // The search engine picker opens in a folder that really holds the search page.
    EXPECT_TRUE(QFile::exists(F::PickerFor(F::SearchEngineFilePicker).folder + "/search.html"));
}

TEST(SettingsFormRules, FeatureControlsByVersionAndTheEngineHasNone)
{
    struct VersionCase
    {
        const char* name;
        bool xp, server2003, vista, seven;
        qint16 servicePack;
        bool byVersion;
    };
    // By version the controls exist from service pack 2 on XP, from service pack 1 on 2003, and on
    // Vista and 7 without any. The 2000 row sets no system flag, so a high service pack alone is
    // not enough.
    const VersionCase cases[] = {
        {"XP SP1", true, false, false, false, 1, false},    {"XP SP2", true, false, false, false, 2, true},
        {"2003", false, true, false, false, 0, false},      {"2003 SP1", false, true, false, false, 1, true},
        {"Vista", false, false, true, false, 0, true},      {"7", false, false, false, true, 0, true},
        {"2000 SP4", false, false, false, false, 4, false},
    };
    for (const VersionCase& c : cases) {
        AppInit::WindowsVersion version;
        version.bWinXP = c.xp;
        version.bWin2003 = c.server2003;
        version.bWinVista = c.vista;
        version.bWin7 = c.seven;
        version.nServicePack = c.servicePack;
        EXPECT_EQ(SettingsForm::FeatureControlsByVersion(version), c.byVersion) << c.name;
        // Stays false even in the rows where the version alone would allow the controls, because
        // the engine in use has none.
        EXPECT_FALSE(SettingsForm::FeatureControlsAvailable(version)) << c.name;
    }
}

} // namespace
