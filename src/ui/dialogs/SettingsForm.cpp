/*
 * Holds the settings dialog's state and rules apart from its widgets: it copies two settings
 * stores into check boxes, fields, lists and options, lets these react to each other, and copies
 * them back on OK. Two binding tables drive both directions for plain flags and texts, while the
 * start-up choice, the lists, the option groups and the feature opt-ins have code of their own.
 * Load must run before Save_Click, because it fills the lists whose selection is stored. The Quick
 * Launch shortcut, AlwaysShowClue and a confirmed mail program do not wait for OK.
 */
#include "ui/dialogs/SettingsForm.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/DefaultBrowserRegistration.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ProgramFiles.h"
#include "app/RegistryHelpers.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "app/settings/cRegistry.h"
#include "platform/DesktopIntegration.h"
#include "platform/DesktopPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

using AppInit::UIText;

namespace {

// The web engine has no counterpart of the Internet Explorer feature controls.
constexpr bool kEngineHonoursFeatureControls = false;

constexpr int kKeyEnter = 13;

// How a check box shows its setting and what OK writes for it.
enum class FlagKind
{
    Flag,     // ticked when not 0; -1 or 0
    OneZero,  // ticked when not 0; 1 or 0
    Inverted, // ticked when 0; 0 or -1
};

// The counterpart of settingsFlagShown, which accepts more values than this writes: a stored 5
// shows ticked, and OK turns it into 1 for OneZero or kTrue for Flag.
qint16 settingsFlagValue(FlagKind kind, bool ticked)
{
    switch (kind) {
    case FlagKind::OneZero:
        return ticked ? 1 : 0;
    case FlagKind::Inverted:
        return ticked ? kFalse : kTrue;
    case FlagKind::Flag:
        break;
    }
    return ticked ? kTrue : kFalse;
}

bool settingsFlagShown(FlagKind kind, qint16 stored)
{
    return kind == FlagKind::Inverted ? stored == 0 : stored != 0;
}

// The layout and visual-theme defaults of the Default button.
constexpr int kDefaultVisualStyle = 6;
// Both intervals are rows of their lists (1 to 15 and 2 to 30), so SelectValue finds them and adds
// no extra row.
constexpr int kDefaultCheckInterval = 10;
constexpr int kDefaultVisitInterval = 2;

// The names of the eight visual themes, in their numbers' order: theme 0 is Office 2000 and 1
// Office XP, as the View menu's theme entries name them.
constexpr int kThemeNameTexts[] = {324, 323, 325, 326, 327, 337, 338, 339};

// Both ends are included, so numberTexts(2, 30) gives 29 texts. FillList must get the same first
// number as its firstValue, or the text shown and the value stored would differ.
QStringList numberTexts(int first, int last)
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

const QString kMailtoMimeType = QStringLiteral("x-scheme-handler/mailto");
const QString kMailClientsKey = QStringLiteral("Software\\Clients\\Mail");
const QString kFeatureControlKey =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl");
const QString kFeatureOptInValue = QStringLiteral("vantrel.exe");

// The program's opt-in value of one feature: 1 on, anything else (a missing value too) off.
qint32 featureOptIn(const QString& feature)
{
    cRegistry value;
    value.setClassKey(cRegistry::HKEY_CURRENT_USER);
    value.setSectionKey(kFeatureControlKey + '\\' + feature);
    value.setValueKey(kFeatureOptInValue);
    value.setDefault(0);
    return value.Value().toInt();
}

} // namespace

// Each row fills one pair of accessors, Prefer's or PreferExt's, and leaves the other pair null.
// Load tests read and Save_Click tests write to choose the store, so the two members of a pair
// must be set together.
struct SettingsForm::FlagBinding
{
    Check box;
    FlagKind kind;
    qint16 (Prefer::*read)() const = nullptr;
    void (Prefer::*write)(qint16) = nullptr;
    qint16 (PreferExt::*readExt)() const = nullptr;
    void (PreferExt::*writeExt)(qint16) = nullptr;
};

// The check boxes bound to a setting, in the order the dialog fills them.
const std::vector<SettingsForm::FlagBinding>& SettingsForm::flagBindings()
{
    using K = FlagKind;
    using P = Prefer;
    using E = PreferExt;
    // Check6 and Check15 have no row: the first depends on the start folder's mark in the archive,
    // the second on whether the shortcut file exists. A box added here is loaded and stored
    // without further code.
    static const std::vector<FlagBinding> bindings = {
        {Check1, K::OneZero, &P::StatusBar, &P::setStatusBar},
        {Check2, K::Flag, &P::StartBrowser, &P::setStartBrowser},
        {Check24, K::Flag, nullptr, nullptr, &E::LastSessionReload, &E::setLastSessionReload},
        {Check3, K::Flag, &P::Adresszeile, &P::setAdresszeile},
        {Check4, K::Flag, &P::Toolbar, &P::setToolbar},
        {Check5, K::Flag, &P::TabStrip, &P::setTabStrip},
        {Check8, K::Flag, &P::AllowOpenWin, &P::setAllowOpenWin},
        {Check9, K::Flag, &P::AllowWinInBack, &P::setAllowWinInBack},
        {Check10, K::Flag, &P::AllowResizeWin, &P::setAllowResizeWin},
        {Check11, K::Flag, &P::AllowWinRef, &P::setAllowWinRef},
        {Check12, K::Flag, &P::IEPopupBlocker, &P::setIEPopupBlocker},
        {Check13, K::Flag, nullptr, nullptr, &E::DisableScriptDebugger, &E::setDisableScriptDebugger},
        {Check23, K::Flag, nullptr, nullptr, &E::DisableScriptErrorMsg, &E::setDisableScriptErrorMsg},
        {Check14, K::Flag, nullptr, nullptr, &E::TabIconVisible, &E::setTabIconVisible},
        {Check22, K::Flag, nullptr, nullptr, &E::TabNewPosLeft, &E::setTabNewPosLeft},
        {Check16, K::Flag, nullptr, nullptr, &E::AlwaysShowClue, &E::setAlwaysShowClue},
        {Check17, K::Flag, nullptr, nullptr, &E::ActiveRSSTitleImage, &E::setActiveRSSTitleImage},
        {Check18, K::Inverted, nullptr, nullptr, &E::ActiveRSSImages, &E::setActiveRSSImages},
        {Check19, K::Inverted, nullptr, nullptr, &E::ActiveRSSLinks, &E::setActiveRSSLinks},
        {Check21, K::Inverted, nullptr, nullptr, &E::ActiveRSSActiveX, &E::setActiveRSSActiveX},
        {Check20, K::Flag, nullptr, nullptr, &E::FadedIcons, &E::setFadedIcons},
        {Check7, K::OneZero, &P::SoundNotify, &P::setSoundNotify},
        {CheckM1, K::Flag, &P::EnableMailCheck1, &P::setEnableMailCheck1},
        {CheckM2, K::Flag, &P::EnableMailCheck2, &P::setEnableMailCheck2},
        {CheckM3, K::Flag, &P::EnableMailCheck3, &P::setEnableMailCheck3},
        {CheckM4, K::Flag, &P::EnableMailCheck4, &P::setEnableMailCheck4},
    };
    return bindings;
}

// Both accessors are required, unlike those of FlagBinding: Load and Save_Click call them without
// a test for null.
struct SettingsForm::TextBinding
{
    Field field;
    QString (Prefer::*read)() const;
    void (Prefer::*write)(const QString&);
    bool trimmed; // shown without blanks at both ends; OK writes the box's text as it is
};

const std::vector<SettingsForm::TextBinding>& SettingsForm::textBindings()
{
    using P = Prefer;
    // Text5 and Text16 have no row, because ApplyStartRule decides whether their texts are stored
    // or emptied.
    static const std::vector<TextBinding> bindings = {
        {Text1, &P::HomeUrl, &P::setHomeUrl, false},
        {Text2, &P::SearchEngine, &P::setSearchEngine, false},
        {Text3, &P::MailClient, &P::setMailClient, false},
        {Text4, &P::SearchEngineFile, &P::setSearchEngineFile, false},
        {TextSrv1, &P::MailSrv1, &P::setMailSrv1, true},
        {TextSrv4, &P::MailSrv4, &P::setMailSrv4, true},
        {TextSrv3, &P::MailSrv3, &P::setMailSrv3, true},
        {TextSrv2, &P::MailSrv2, &P::setMailSrv2, true},
        {TextUsr1, &P::User1, &P::setUser1, true},
        {TextUsr2, &P::User2, &P::setUser2, true},
        {TextUsr3, &P::User3, &P::setUser3, true},
        {TextUsr4, &P::User4, &P::setUser4, true},
        {TextPwd1, &P::Pwd1, &P::setPwd1, true},
        {TextPwd2, &P::Pwd2, &P::setPwd2, true},
        {TextPwd3, &P::Pwd3, &P::setPwd3, true},
        {TextPwd4, &P::Pwd4, &P::setPwd4, true},
    };
    return bindings;
}

SettingsForm::SettingsForm(Prefer& prefer, PreferExt& preferExt, View& view)
    : m_prefer(prefer), m_preferExt(preferExt), m_view(view)
{
    // Text16 is usable only while the layout option is on, and that option starts cleared. Its
    // search button needs no line here, as m_buttons starts with false throughout.
    m_fields[Text16].enabled = false;
}

bool SettingsForm::FeatureControlsByVersion(const AppInit::WindowsVersion& version)
{
    // XP with service pack 1 fails and with service pack 2 passes; Vista and 7 pass with any
    // service pack.
    return (version.bWinXP && version.nServicePack >= 2) || (version.bWin2003 && version.nServicePack >= 1) ||
           version.bWinVista || version.bWin7;
}

bool SettingsForm::FeatureControlsAvailable(const AppInit::WindowsVersion& version)
{
    // The constant is false, so the answer is false whatever the version. Load then skips
    // LoadSecFeatures, and Save_Click skips UpdateSecFeatures.
    return kEngineHonoursFeatureControls && FeatureControlsByVersion(version);
}

void SettingsForm::Load()
{
    m_startFolderChanged = false;
    m_confirmed = false;
    m_featureControls = FeatureControlsAvailable(AppInit::Platform());
    m_mailClients = LoadMailClients(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));

    // The field is written directly and not through SetText, so loading does not cut a long stored
    // text to the length limit.
    for (const TextBinding& binding : textBindings()) {
        const QString stored = (m_prefer.*binding.read)();
        m_fields[binding.field].text = binding.trimmed ? AppInit::TrimBlanks(stored) : stored;
    }

    FillList(Combo1, {UIText(816), UIText(817)}, 0);
    const int historyRows = m_prefer.HistoryRows();
    SelectValue(Combo1, historyRows == 1 ? 1 : 0);
    FillList(Combo2, numberTexts(1, 15), 1);
    // The lower bound keeps a stored 0 from becoming a row of its own: 0 selects 1. There is no
    // upper bound, so a stored 20 is added below the 15 regular rows.
    SelectValue(Combo2, std::max<int>(m_prefer.CheckIntervall(), 1));
    FillList(Combo4, numberTexts(2, 30), 2);
    SelectValue(Combo4, std::max<qint32>(m_preferExt.VisitIntervall(), 2));

    for (const FlagBinding& binding : flagBindings()) {
        const qint16 stored = binding.read ? (m_prefer.*binding.read)() : (m_preferExt.*binding.readExt)();
        SetChecked(binding.box, settingsFlagShown(binding.kind, stored));
    }
    const QString shortcut = AppInit::State().sQuickLaunchLink;
    // The tick mirrors the file on disk, so the reaction to it finds nothing to create or delete.
    SetChecked(Check15, !shortcut.isEmpty() && AppInit::FileExists(shortcut));
    // Needed besides the reaction of Check8: if that box was clear and stays clear, SetChecked
    // runs nothing, and the three boxes would keep their initial enabled state.
    for (Check box : {Check9, Check10, Check11})
        m_checks[box].enabled = IsChecked(Check8);

    LoadStartFolder();

    // This has to follow the flags and the start folder. SelectLayoutOption unticks Check6, Check2
    // and Check24, and ticking one of them afterwards would switch the layout option off again.
    if (m_prefer.LoadOption() == 2) {
        SelectLayoutOption();
        m_fields[Text16].text = AppInit::TrimBlanks(m_prefer.Layout());
    } else {
        m_options[Option3] = false;
        m_fields[Text16].text.clear();
    }

    QStringList themeNames;
    for (int id : kThemeNameTexts)
        themeNames << UIText(id);
    FillList(Combo3, themeNames, 0);
    SelectValue(Combo3, m_prefer.VisualStyle());

    constexpr Option tabOptions[] = {Option4, Option5, Option6, Option7};
    // A TabAlign of 3 selects tabOptions[2], which is Option6. A number outside 1 to 4 selects
    // nothing, and as long as no option of the group is on, Save_Click leaves the stored number
    // alone.
    if (const int align = m_prefer.TabAlign(); align >= 1 && align <= 4)
        SelectOption(tabOptions[align - 1]);
    // ToolDockingPos counts left 0, right 1, top 2, bottom 3.
    constexpr Option toolOptions[] = {Option2, Option1, Option9, Option8};
    if (const int side = m_preferExt.ToolDockingPos(); side >= 0 && side <= 3)
        SelectOption(toolOptions[side]);

    // A mailbox that was clear and stays clear causes no reaction, so without this call its
    // server, user and password boxes would keep their initial enabled state.
    CheckActivate();
    if (m_featureControls)
        LoadSecFeatures();
}

void SettingsForm::LoadStartFolder()
{
    // The stored path is shown first and remains if GroupFile is blank or the archive cannot be
    // loaded. Otherwise the outcome of FollowMark replaces it at the end.
    m_fields[Text5].text = AppInit::TrimBlanks(m_prefer.Group());
    m_oArc.SetBookmFileName(AppInit::State().sBookmarkFile);
    const bool archiveLoaded = m_oArc.Load();
    if (AppInit::TrimBlanks(m_prefer.GroupFile()).isEmpty())
        return;
    if (!archiveLoaded) {
        // An archive that cannot be read says nothing about the folder: it stays as stored.
        SetChecked(Check6, true);
        return;
    }
    // The mark is what counts (ids change when the archive is renumbered); the settings follow
    // it, as they do at start-up.
    const auto found = m_oArc.FollowMark(CBookmarkArchiv::FolderMark::Start, m_prefer.GroupFile());
    // The repair changes the settings in memory and saves nothing here. It has to come before the
    // last line, which reads Group back for the box.
    if (found.settingRepaired) {
        m_prefer.setGroup(found.folder ? CBookmarkArchiv::GetFolderPathName(found.folder) : QString());
        m_prefer.setGroupFile(found.setting);
    }
    // Unticking clears Text5 through React, but a box that was already clear causes no reaction.
    // The text is therefore set explicitly afterwards, whichever way the tick went.
    SetChecked(Check6, bool(found.folder));
    m_fields[Text5].text = found.folder ? AppInit::TrimBlanks(m_prefer.Group()) : QString();
}

// Numbers the texts upwards from firstValue: Combo2, filled from 1, holds value 5 in row 4. The
// old selection is dropped, so a SelectValue has to follow before SelectedValue may be called.
void SettingsForm::FillList(List list, const QStringList& texts, int firstValue)
{
    ListState& state = m_lists[list];
    state.entries.clear();
    int value = firstValue;
    for (const QString& text : texts)
        state.entries.push_back({text, value++});
    state.selected = -1;
}

// Takes the number OK stores and not a row. With Combo4 holding 2 to 30 in rows 0 to 28, value 10
// selects row 8, while 45 is appended as row 29.
void SettingsForm::SelectValue(List list, int value)
{
    ListState& state = m_lists[list];
    const auto found = std::ranges::find(state.entries, value, &Entry::value);
    if (found != state.entries.end()) {
        state.selected = int(found - state.entries.begin());
        return;
    }
    // A stored value the list does not offer stays selectable as it is, so OK writes it back.
    state.entries.push_back({QString::number(value), value});
    state.selected = int(state.entries.size()) - 1;
}

int SettingsForm::SelectedValue(List list) const
{
    const ListState& state = m_lists[list];
    // There is no range check: a selection of -1 would become a huge index. Load selects a row in
    // all four lists, and Select can move that selection but not remove it.
    return state.entries[size_t(state.selected)].value;
}

void SettingsForm::Select(List list, int index)
{
    // An index outside the list, such as the -1 that Qt's combo box reports for no row, leaves the
    // selection as it was.
    if (index >= 0 && index < int(m_lists[list].entries.size()))
        m_lists[list].selected = index;
}

void SettingsForm::SetChecked(Check box, bool ticked)
{
    if (m_checks[box].ticked == ticked)
        return;
    // The new state is stored before React runs, because reactions read it back: CheckActivate,
    // for one, looks at the ticks of the mailboxes themselves.
    m_checks[box].ticked = ticked;
    React(box);
}

void SettingsForm::SetText(Field field, const QString& text)
{
    // This relies on the order of the Field enum: the twelve mail fields start at TextSrv1, and
    // the pages and paths stand before it.
    const int limit = field >= TextSrv1 ? kMailFieldLimit : kUrlLimit;
    m_fields[field].text = text.left(limit);
}

void SettingsForm::React(Check box)
{
    const bool ticked = m_checks[box].ticked;
    switch (box) {
    case Check8:
        for (Check window : {Check9, Check10, Check11})
            m_checks[window].enabled = ticked;
        break;
    case CheckM1:
    case CheckM2:
    case CheckM3:
    case CheckM4: {
        CheckActivate();
        // Boxes and server fields are numbered in step: CheckM3 is CheckM1 + 2, so its field is
        // TextSrv1 + 2, TextSrv3.
        const auto server = Field(TextSrv1 + (box - CheckM1));
        if (ticked && m_shown && m_fields[server].text.isEmpty())
            m_view.FocusField(server);
        break;
    }
    case Check2:
    case Check24:
        ClearLayoutOption();
        break;
    case Check6:
        ClearLayoutOption();
        // The folder can be picked only while Check6 is ticked. Unticking empties the shown path
        // but keeps m_startFolderKey, which ApplyStartRule uses only if Check6 is ticked.
        m_buttons[StartFolder_Btn] = ticked;
        if (!ticked)
            m_fields[Text5].text.clear();
        break;
    case Check16:
        // This changes the store in memory; Save_Click is what saves it.
        m_preferExt.setAlwaysShowClue(ticked ? kTrue : kFalse);
        break;
    case Check15:
        SetQuickLaunchShortcut(ticked);
        break;
    default:
        break;
    }
}

// The text of Text16 is kept, so choosing the layout option again brings the same path back.
void SettingsForm::ClearLayoutOption()
{
    m_options[Option3] = false;
    m_fields[Text16].enabled = false;
    m_buttons[LayoutSearch_Btn] = false;
}

void SettingsForm::SelectLayoutOption()
{
    if (m_options[Option3])
        return;
    // The layout start excludes the other three.
    SetChecked(Check6, false);
    SetChecked(Check2, false);
    SetChecked(Check24, false);
    // Set only after the unticking: each box that changes runs ClearLayoutOption, even when it is
    // being cleared, and would switch the option, the field and the button off again.
    m_options[Option3] = true;
    m_fields[Text16].enabled = true;
    m_buttons[LayoutSearch_Btn] = true;
}

void SettingsForm::SelectOption(Option option)
{
    if (option == Option3) {
        SelectLayoutOption();
        return;
    }
    // This relies on the order of the Option enum: Option4 to Option7 are 0 to 3, and Option9, 8,
    // 2 and 1 are 4 to 7. Choosing Option1 thus sets 7 and clears 4, 5 and 6.
    const bool tabGroup = option <= Option7;
    const int first = tabGroup ? Option4 : Option9;
    for (int other = first; other < first + 4; ++other)
        m_options[size_t(other)] = other == option;
}

void SettingsForm::CheckActivate()
{
    for (int mailbox = 0; mailbox < 4; ++mailbox) {
        const bool active = m_checks[size_t(CheckM1 + mailbox)].ticked;
        // The enum lists four servers, then four users, then four passwords, so mailbox 2 reaches
        // TextSrv3, TextUsr3 and TextPwd3.
        for (Field first : {TextSrv1, TextUsr1, TextPwd1})
            m_fields[size_t(first + mailbox)].enabled = active;
    }
}

void SettingsForm::SetQuickLaunchShortcut(bool present)
{
    const QString link = AppInit::State().sQuickLaunchLink;
    if (link.isEmpty())
        return;
    AppInit::RunLogged(QStringLiteral("frmEinstell.Check15_Click()"), [&] {
        // Both branches look at the disk first, so an existing launcher is not written again and a
        // missing one is not deleted.
        if (present && !AppInit::FileExists(link)) {
            // A fresh account has no launcher folder yet.
            QDir().mkpath(QFileInfo(link).path());
            AppInit::CreateShortcut(
                AppInit::State().sAppFolder + '/' + DefaultBrowserRegistration::kProgramFileName, link);
        } else if (!present && AppInit::FileExists(link)) {
            AppInit::KillFile(link);
        }
    });
}

// Works through the same setters as the user's changes, so the reactions run too. Check15 and
// Check16 therefore act at once, while the other values wait for OK. Check12, the mail program and
// the mailbox texts are left as they are.
void SettingsForm::Standard_Click()
{
    SetText(Text1, UIText(104));
    SetText(Text2, UIText(100));
    SetText(Text4, AppInit::ProgramFiles::DefaultSearchEngineFile());
    SelectValue(Combo3, kDefaultVisualStyle);
    SelectValue(Combo1, 0);
    SelectValue(Combo4, kDefaultVisitInterval);
    SetChecked(Check1, true);
    SetChecked(Check2, false);
    SetChecked(Check3, true);
    SetChecked(Check4, true);
    SetChecked(Check5, true);
    SetChecked(Check6, false);
    SelectValue(Combo2, kDefaultCheckInterval);
    for (Check mailbox : {CheckM1, CheckM2, CheckM3, CheckM4})
        SetChecked(mailbox, false);
    SetChecked(Check7, false);
    SetChecked(Check8, true);
    SetChecked(Check9, false);
    SetChecked(Check10, false);
    SetChecked(Check11, true);
    SetChecked(Check13, true);
    SetChecked(Check23, true);
    SetChecked(Check14, true);
    SetChecked(Check15, true);
    SetChecked(Check16, true);
    SetChecked(Check17, true);
    // Check18, Check19 and Check21 are of the Inverted kind: the clear Check18 makes OK store
    // kTrue, and the two ticked ones store kFalse.
    SetChecked(Check18, false);
    SetChecked(Check19, true);
    SetChecked(Check21, true);
    SetChecked(Check20, true);
    SetChecked(Check22, false);
    SelectOption(Option4);
    SelectOption(Option1);
    // Makes OK run ResetToolPanelSettings as well, which covers settings without a control here,
    // such as ToolBookmVisible.
    m_defaultsApplied = true;
    // While the layout option is on, Check24 is clear, so this tick is then a real change and its
    // reaction switches the layout option off.
    SetChecked(Check24, true);
}

bool SettingsForm::ValidateForm()
{
    // A text of blanks counts as missing. The lambda moves the focus and warns by itself, and its
    // callers return on false, so one call shows at most one warning.
    const auto required = [this](Field field) {
        if (!AppInit::TrimBlanks(m_fields[field].text).isEmpty())
            return true;
        m_view.FocusField(field);
        m_view.ShowFieldRequired();
        return false;
    };
    // The start page is what F12 and every new window open: a blank one would open nothing.
    if (!required(Text1))
        return false;
    // Mailboxes are checked one after the other, each by server, user and password: a missing
    // password of the first is reported before a missing server of the second. Mailboxes that are
    // not ticked may stay incomplete.
    for (int mailbox = 0; mailbox < 4; ++mailbox) {
        if (!m_checks[size_t(CheckM1 + mailbox)].ticked)
            continue;
        for (Field first : {TextSrv1, TextUsr1, TextPwd1}) {
            if (!required(Field(first + mailbox)))
                return false;
        }
    }
    return true;
}

bool SettingsForm::KeyPressed(int keyCode)
{
    return keyCode == kKeyEnter && Save_Click();
}

// The form is checked before the first write, so a refusal leaves the stores untouched. The
// controls then go into the stores in memory, the start rule and the defaults adjust them, and
// after that both stores are saved.
bool SettingsForm::Save_Click()
{
    if (!ValidateForm())
        return false;

    for (const TextBinding& binding : textBindings())
        (m_prefer.*binding.write)(m_fields[binding.field].text);
    for (const FlagBinding& binding : flagBindings()) {
        const qint16 value = settingsFlagValue(binding.kind, IsChecked(binding.box));
        if (binding.write)
            (m_prefer.*binding.write)(value);
        else
            (m_preferExt.*binding.writeExt)(value);
    }
    ApplyStartRule();

    m_prefer.setHistoryRows(qint16(SelectedValue(Combo1)));
    m_prefer.setCheckIntervall(qint16(SelectedValue(Combo2)));
    m_preferExt.setVisitIntervall(SelectedValue(Combo4));
    m_prefer.setVisualStyle(qint16(SelectedValue(Combo3)));

    constexpr Option tabOptions[] = {Option4, Option5, Option6, Option7};
    for (int align = 1; align <= 4; ++align) {
        if (m_options[tabOptions[align - 1]])
            m_prefer.setTabAlign(qint16(align));
    }
    // The order must match the array in Load, because the place in the array is the number stored:
    // Option9 in place 2 stores 2, top.
    constexpr Option toolOptions[] = {Option2, Option1, Option9, Option8};
    for (int side = 0; side <= 3; ++side) {
        if (m_options[toolOptions[side]])
            m_preferExt.setToolDockingPos(qint16(side));
    }

    // This runs after the controls were stored, so where both write a setting, as with
    // LastSessionReload and ToolDockingPos, the value set here is the one saved.
    if (m_defaultsApplied)
        ResetToolPanelSettings();

    m_prefer.SavePref();
    m_preferExt.SavePrefExt();
    AppInit::SetIEPopupFeatures(m_prefer.IEPopupBlocker() != 0);
    m_confirmed = true;
    m_defaultsApplied = false;
    if (m_featureControls)
        UpdateSecFeatures();
    return true;
}

// Later steps override earlier ones: with Check2 ticked and a new folder picked under Check6,
// LoadOption goes from 1 to 3. A layout option without a file counts as not chosen, and if Check2
// and Check6 are clear as well, LoadOption ends as 0.
void SettingsForm::ApplyStartRule()
{
    if (IsChecked(Check2))
        m_prefer.setLoadOption(1);
    if (m_startFolderChanged) {
        if (IsChecked(Check6)) {
            m_prefer.setLoadOption(3);
            m_prefer.setGroup(AppInit::TrimBlanks(m_fields[Text5].text));
            m_prefer.setGroupFile(m_startFolderKey);
            // Another copy of the archive may have saved since the dialog read it.
            if (m_oArc.ChangedElsewhere())
                m_oArc.Load();
            // The folder is looked up by its key after the possible reload, so the lookup uses the
            // archive as it now stands.
            m_oArc.SetAsStartFolder(m_oArc.GetXmlFolderNode(m_startFolderKey));
        } else {
            m_prefer.setGroup({});
            m_prefer.setGroupFile({});
            m_oArc.ResetStartFolder();
        }
    }
    if (m_options[Option3] && !m_fields[Text16].text.isEmpty()) {
        m_prefer.setLoadOption(2);
        m_prefer.setLayout(m_fields[Text16].text);
    } else {
        m_prefer.setLayout({});
        m_options[Option3] = false;
    }
    if (!m_options[Option3] && !IsChecked(Check2) && !IsChecked(Check6))
        m_prefer.setLoadOption(0);
    if (!IsChecked(Check6)) {
        m_prefer.setGroup({});
        m_prefer.setGroupFile({});
    }
}

void SettingsForm::ResetToolPanelSettings()
{
    for (auto store :
         {&PreferExt::setActivePageNew, &PreferExt::setToolBookmVisible, &PreferExt::setToolHistoryVisible,
          &PreferExt::setToolMailVisible, &PreferExt::setToolMediaLibVisible,
          &PreferExt::setToolSearchRowVisible, &PreferExt::setLastSessionReload})
        (m_preferExt.*store)(kTrue);
    // 1 is the right side, the same as Option1, which Standard_Click selects.
    m_preferExt.setToolDockingPos(1);
    m_view.ShowDefaultQuickButtons();
}

void SettingsForm::Update(const QString& sKey, const QString& sFolder)
{
    if (sKey.isEmpty()) {
        m_startFolderChanged = false;
        return;
    }
    // The pick stays in the form until ApplyStartRule uses it; without OK, neither the settings
    // nor the archive's mark change.
    m_startFolderKey = sKey;
    m_startFolderChanged = true;
    m_fields[Text5].text = sFolder;
}

std::vector<SettingsForm::MailClient> SettingsForm::LoadMailClients(const QStringList& applicationFolders)
{
    std::vector<MailClient> clients;
    for (const DesktopPrograms::Launcher& launcher :
         DesktopPrograms::LaunchersListing(kMailtoMimeType, applicationFolders)) {
        clients.push_back({DesktopPrograms::DesktopEntryValue(launcher.content, QStringLiteral("Name")),
                           launcher.fileName, DesktopPrograms::ExecCommandOf(launcher.content)});
    }
    return clients;
}

void SettingsForm::Text3_Click(int index)
{
    if (index < 0 || index >= int(m_mailClients.size()))
        return;
    const MailClient client = m_mailClients[size_t(index)];
    if (!m_view.ConfirmDefaultMailClient(client.name)) {
        m_fields[Text3].text = m_prefer.MailClient();
        return;
    }
    SetDefaultMailClient(client);
    // The choice holds whether or not the dialog is then confirmed.
    m_fields[Text3].text = client.command;
    m_prefer.setMailClient(client.command);
    m_prefer.SavePref();
}

void SettingsForm::SetDefaultMailClient(const MailClient& client)
{
    // The desktop's default is set first. If that fails, the message is shown and the registry
    // entry stays as it was.
    const QString failure = DesktopIntegration().setDefaultForMimeTypes(client.launcher, {kMailtoMimeType});
    if (!failure.isEmpty()) {
        m_view.ShowFailure(failure);
        return;
    }
    AppInit::RunLogged(QStringLiteral("frmEinstell.SetDefaultMailClient()"), [&] {
        cRegistry key;
        key.setClassKey(cRegistry::HKEY_CURRENT_USER);
        key.setSectionKey(kMailClientsKey);
        key.setValueType(cRegistry::REG_SZ);
        key.setValue(client.name);
    });
}

void SettingsForm::LoadSecFeatures()
{
    m_secFeatures.clear();
    cRegistry features;
    features.setClassKey(cRegistry::HKEY_CURRENT_USER);
    features.setSectionKey(kFeatureControlKey);
    QStringList names;
    int count = 0;
    features.EnumerateSections(names, count);
    // The names are read from index 1 up to count, so names[1] becomes row 0 of m_secFeatures, the
    // row number SetSecFeature takes.
    for (int n = 1; n <= count; ++n)
        m_secFeatures.push_back({names[n], featureOptIn(names[n]) == 1});
}

void SettingsForm::SetSecFeature(int row, bool ticked)
{
    if (row >= 0 && row < int(m_secFeatures.size()))
        m_secFeatures[size_t(row)].ticked = ticked;
}

void SettingsForm::UpdateSecFeatures()
{
    // A failure ends the writing; OK goes on.
    AppInit::RunLogged(QStringLiteral("frmEinstell_UpdateSecFeatures()"), [&] {
        for (const SecFeature& feature : m_secFeatures) {
            cRegistry value;
            value.setClassKey(cRegistry::HKEY_CURRENT_USER);
            value.setSectionKey(kFeatureControlKey + '\\' + feature.name);
            if (!value.KeyExists())
                continue;
            const qint32 wanted = feature.ticked ? 1 : 0;
            // A missing value reads as 0, so an unticked feature without one is skipped and no
            // value is made. A stored 2 shows unticked but differs from the wanted 0, so it is
            // replaced by 0.
            if (featureOptIn(feature.name) == wanted)
                continue;
            value.setValueKey(kFeatureOptInValue);
            value.setValueType(cRegistry::REG_DWORD);
            value.setValue(wanted);
        }
    });
}

SettingsForm::FilePicker SettingsForm::PickerFor(Picker picker)
{
    switch (picker) {
    case SearchEngineFilePicker:
        // The program's own search-engine file ships in its misc folder.
        return {.title = UIText(1507),
                .filter = UIText(1009) + QStringLiteral(" (*.htm;*.html)|*.htm;*.html"),
                .folder = QFileInfo(AppInit::ProgramFiles::DefaultSearchEngineFile()).path(),
                .target = Text4};
    case MailProgramPicker:
        // Programs here carry no extension.
        return {.title = UIText(719),
                .filter = UIText(722) + QStringLiteral(" (*)|*"),
                .folder = AppInit::State().sProgramFilesFolder,
                .target = Text3};
    case LayoutFilePicker:
        break;
    }
    // The folder stays empty because this picker starts where the last file dialog ended.
    return {.title = UIText(720),
            .filter = UIText(1126) + QStringLiteral(" (*.vtlt)|*.vtlt"),
            .folder = {},
            .keepsLastFolder = true,
            .trimmed = false,
            .target = Text16};
}

void SettingsForm::TakePickedFile(const FilePicker& picker, const QString& chosen)
{
    // A layout path keeps blanks at its ends, since PickerFor turns trimming off for it. For the
    // other two pickers an answer of blanks alone becomes empty and changes nothing.
    const QString path = picker.trimmed ? AppInit::TrimBlanks(chosen) : chosen;
    if (!path.isEmpty())
        SetText(picker.target, path);
}
