#pragma once

#include "bookmarks/CBookmarkArchiv.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Prefer;
class PreferExt;

namespace AppInit {
struct WindowsVersion;
}

// The settings dialog's controls and rules without a window: what every control shows of the two
// settings stores when the dialog loads, how the controls follow each other, the Default button,
// the mailbox check, and OK, which writes the controls back into the stores and saves them.
// frmEinstell mirrors this state in its widgets and hands every change the user makes to it.
//
// The controls carry the names of the dialog's own controls. A reaction runs whenever a value
// changes, whoever changes it; setting a control to the value it has runs nothing.
class SettingsForm
{
public:
    enum Check
    {
        Check1, // status bar
        Check2, // open the start page
        Check3,
        Check4,
        Check5,
        Check6, // open the start folder
        Check7, // mail sound
        Check8, // pages may open windows: enables 9, 10, 11
        Check9,
        Check10,
        Check11,
        Check12, // the engine's popup blocker, hidden without feature controls
        Check13,
        Check14,
        Check15, // the Quick Launch launcher
        Check16, // AlwaysShowClue, written at once
        Check17,
        Check18,
        Check19,
        Check20,
        Check21,
        Check22,
        Check23,
        Check24, // reload the last session
        CheckM1,
        CheckM2,
        CheckM3,
        CheckM4,
        kCheckCount
    };

    enum Field
    {
        Text1,  // start page
        Text2,  // search page
        Text3,  // mail program
        Text4,  // search-engine file
        Text5,  // the start folder's path, read-only
        Text16, // the start layout file
        TextSrv1,
        TextSrv2,
        TextSrv3,
        TextSrv4,
        TextUsr1,
        TextUsr2,
        TextUsr3,
        TextUsr4,
        TextPwd1,
        TextPwd2,
        TextPwd3,
        TextPwd4,
        kFieldCount
    };

    enum List
    {
        Combo1, // history kept or deleted
        Combo2, // mail check interval, minutes
        Combo3, // visual theme
        Combo4, // link-tour interval, seconds
        kListCount
    };

    // Option4-7 place the tabs (top, bottom, left, right), Option9, 8, 2, 1 dock the tool window
    // (top, bottom, left, right); Option3, alone in its group, starts with a layout file.
    enum Option
    {
        Option4,
        Option5,
        Option6,
        Option7,
        Option9,
        Option8,
        Option2,
        Option1,
        Option3,
        kOptionCount
    };

    enum Button
    {
        StartFolder_Btn,
        LayoutSearch_Btn,
        kButtonCount
    };

    // An entry of a list: its text and the number OK stores for it.
    struct Entry
    {
        QString text;
        int value = 0;
    };

    // A mail program of the desktop: a launcher that takes mailto: links.
    struct MailClient
    {
        QString name;     // the launcher's Name
        QString launcher; // its file name
        QString command;  // its Exec line without field codes; "" without one
    };

    // A row of the feature opt-in list: the feature's key and whether the program is opted in.
    struct SecFeature
    {
        QString name;
        bool ticked = false;
    };

    // The three file pickers of the "Search..." buttons beside Text4, Text3 and Text16.
    enum Picker
    {
        SearchEngineFilePicker, // Command1
        MailProgramPicker,      // Command2
        LayoutFilePicker,       // LayoutSearch_Btn
    };
    // What a picker's open-file dialog shows and where its answer goes.
    struct FilePicker
    {
        QString title;
        QString filter;               // in the common dialog's form
        QString folder;               // where it starts; "" with keepsLastFolder
        bool keepsLastFolder = false; // starts where the last file dialog ended
        bool trimmed = true;          // the answer loses its blanks at both ends
        Field target;
    };

    // What OK and the reactions need beyond the stores: the window's focus and message box, and
    // the main window's bars after the Default button.
    class View
    {
    public:
        virtual ~View() = default;
        virtual void FocusField(Field field) = 0;
        // "Field is required." in a warning box.
        virtual void ShowFieldRequired() = 0;
        // The quick entries of the main window's bars checked with their buttons shown, the
        // search box shown, the tool buttons' groups set again, the tabs on top (saved).
        virtual void ShowDefaultQuickButtons() = 0;
        // "<name> will be set as the default mail client ?"; true for OK.
        virtual bool ConfirmDefaultMailClient(const QString& name) = 0;
        // What a desktop tool said when it failed.
        virtual void ShowFailure(const QString& text) = 0;
    };

    static constexpr int kUrlLimit = 2083;
    static constexpr int kMailFieldLimit = 200;

    SettingsForm(Prefer& prefer, PreferExt& preferExt, View& view);
    SettingsForm(const SettingsForm&) = delete;
    SettingsForm& operator=(const SettingsForm&) = delete;

    // Fills every control from the stores, in the load's fixed order. Clears the start folder
    // of the settings (in memory) when the archive loaded and no longer marks it.
    void Load();
    // Once the window shows, ticking a mailbox moves the focus to its empty server box.
    void SetShown(bool shown) { m_shown = shown; }

    bool IsChecked(Check box) const { return m_checks[box].ticked; }
    bool IsEnabled(Check box) const { return m_checks[box].enabled; }
    void SetChecked(Check box, bool ticked);

    const QString& Text(Field field) const { return m_fields[field].text; }
    bool IsEnabled(Field field) const { return m_fields[field].enabled; }
    void SetText(Field field, const QString& text);

    const std::vector<Entry>& Entries(List list) const { return m_lists[list].entries; }
    int SelectedIndex(List list) const { return m_lists[list].selected; }
    void Select(List list, int index);

    bool IsSelected(Option option) const { return m_options[option]; }
    // Selects the option and clears the others of its group.
    void SelectOption(Option option);

    bool IsEnabled(Button button) const { return m_buttons[button]; }

    // Page 4 and Check12: the engine's feature controls.
    bool FeatureControlsShown() const { return m_featureControls; }

    // The Default button.
    void Standard_Click();
    // OK: false when a mailbox field is missing (the focus is there, nothing was written);
    // true when the stores were written and saved and the dialog closes.
    bool Save_Click();
    // Enter runs OK; true when the dialog closes.
    bool KeyPressed(int keyCode);
    // True when the start page is given and every active mailbox has a server, a user and a
    // password; else the focus goes to the first missing one, the warning shows, and the
    // answer is false.
    bool ValidateForm();
    // Enables the boxes of each active mailbox, disables those of the others.
    void CheckActivate();

    // The start folder the folder dialog picked: an empty key picks nothing.
    void Update(const QString& sKey, const QString& sFolder);

    // The mail programs the list of Text3 offers.
    const std::vector<MailClient>& MailClients() const { return m_mailClients; }
    // The launchers of the application folders (the user's first) that list
    // x-scheme-handler/mailto, each file name once: the first folder holding it counts.
    static std::vector<MailClient> LoadMailClients(const QStringList& applicationFolders);
    // The user picked an entry of the mail-program list: once confirmed, the desktop's default
    // mail program and the mail program of the settings, saved at once; else Text3 shows the
    // setting again.
    void Text3_Click(int index);

    // The opt-in list: read from the registry (with the window when the engine has feature
    // controls), its check boxes set by the user, written at OK.
    const std::vector<SecFeature>& SecFeatures() const { return m_secFeatures; }
    void LoadSecFeatures();
    void SetSecFeature(int row, bool ticked);
    // Writes each row whose value differs; a feature whose key went is skipped, none is made.
    void UpdateSecFeatures();

    static FilePicker PickerFor(Picker picker);
    // The file a picker's dialog answered; "" (Cancel) keeps the box's text.
    void TakePickedFile(const FilePicker& picker, const QString& chosen);

    // True once OK completed.
    bool Confirmed() const { return m_confirmed; }
    bool DefaultsApplied() const { return m_defaultsApplied; }
    bool StartFolderChanged() const { return m_startFolderChanged; }
    const QString& StartFolderKey() const { return m_startFolderKey; }

    // Whether the engine's feature controls exist by the system's version: XP from service
    // pack 2, Server 2003 from service pack 1, Vista and 7.
    static bool FeatureControlsByVersion(const AppInit::WindowsVersion& version);
    // The version rule joined with whether the web engine honours those controls (it does not).
    static bool FeatureControlsAvailable(const AppInit::WindowsVersion& version);

private:
    struct CheckState
    {
        bool ticked = false;
        bool enabled = true;
    };
    struct FieldState
    {
        QString text;
        bool enabled = true;
    };
    struct ListState
    {
        std::vector<Entry> entries;
        int selected = -1;
    };
    struct FlagBinding;
    static const std::vector<FlagBinding>& flagBindings();
    struct TextBinding;
    static const std::vector<TextBinding>& textBindings();

    void React(Check box);
    void ClearLayoutOption();
    void SelectLayoutOption();
    void LoadStartFolder();
    void FillList(List list, const QStringList& texts, int firstValue);
    void SelectValue(List list, int value);
    int SelectedValue(List list) const;
    void ApplyStartRule();
    void ResetToolPanelSettings();
    void SetQuickLaunchShortcut(bool present);
    void SetDefaultMailClient(const MailClient& client);

    Prefer& m_prefer;
    PreferExt& m_preferExt;
    View& m_view;
    CBookmarkArchiv m_oArc;

    std::array<CheckState, kCheckCount> m_checks{};
    std::array<FieldState, kFieldCount> m_fields{};
    std::array<ListState, kListCount> m_lists{};
    std::array<bool, kOptionCount> m_options{};
    std::array<bool, kButtonCount> m_buttons{};
    bool m_featureControls = false;
    bool m_shown = false;
    bool m_confirmed = false;
    bool m_defaultsApplied = false;
    bool m_startFolderChanged = false;
    QString m_startFolderKey;
    std::vector<MailClient> m_mailClients;
    std::vector<SecFeature> m_secFeatures;
};
