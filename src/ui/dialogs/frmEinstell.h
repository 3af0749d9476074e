#pragma once

#include "bookmarks/dialogs/FolderChoiceReceiver.h"
#include "ui/dialogs/SettingsForm.h"

#include <QDialog>
#include <array>

class MainWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

// The settings dialog: a fixed modal window of six pages over SettingsForm, which holds every
// value and rule; the widgets only show the form and hand it what the user changes. OK saves
// and closes (Form().Confirmed()); Cancel, Esc and the close box close without writing.
class frmEinstell : public QDialog, public FolderChoiceReceiver, private SettingsForm::View
{
    Q_OBJECT

public:
    // The dialog of the main window: owned by it, over its settings, and its bars for the
    // Default button's reset.
    explicit frmEinstell(MainWindow& mainWindow);
    ~frmEinstell() override;

    SettingsForm& Form() { return m_form; }

    // The start folder dialog's answer.
    void Update(const QString& sKey, const QString& sFolder, CBookmarkArchiv* oArc) override;

    QCheckBox* checkBox(SettingsForm::Check box) const { return m_checks[box]; }
    QLineEdit* field(SettingsForm::Field field) const { return m_fields[field]; }
    QComboBox* list(SettingsForm::List list) const { return m_lists[list]; }
    QRadioButton* option(SettingsForm::Option option) const { return m_options[option]; }
    QPushButton* button(SettingsForm::Button button) const { return m_buttons[button]; }

    QTabWidget* SSTab1;
    QComboBox* Text3; // the mail program: a list to pick from, or a command to type
    QPushButton* Command1;
    QPushButton* Command2;
    QTreeWidget* ReportControl1;
    QPushButton* Standard;
    QPushButton* Save;
    QPushButton* Quit;

    // Where the pages' background comes from: none (the tab control's own) or the theme's
    // window background, which the pages take from visual themes 2 to 7 on, with a desktop
    // theme active, its text background.
    enum class PageBackground
    {
        Own,
        ThemeWindow,
        ThemeBase,
    };
    static PageBackground PageBackgroundOf(int visualStyle, bool xpOrLater, bool desktopThemeActive);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusField(SettingsForm::Field field) override;
    void ShowFieldRequired() override;
    void ShowDefaultQuickButtons() override;
    bool ConfirmDefaultMailClient(const QString& name) override;
    void ShowFailure(const QString& text) override;

    // Asks for a file with the picker's title, filter and folder, outside input refused
    // meanwhile, and hands the answer to the form.
    void BrowseForFile(SettingsForm::Picker picker);
    void StartFolder_Btn_Click();

    QWidget* BuildGeneralPage();
    QWidget* BuildWindowsPage();
    QWidget* BuildStartupPage();
    QWidget* BuildMailPage();
    QWidget* BuildOptInPage();
    QWidget* BuildFeedPage();
    QCheckBox* MakeCheck(SettingsForm::Check box, const QString& caption);
    QLineEdit* MakeField(SettingsForm::Field field, int limit);
    // Hands the box's text to the form's field as the user types it.
    QLineEdit* BindField(SettingsForm::Field field, QLineEdit* edit, int limit);
    QComboBox* MakeList(SettingsForm::List list);
    QRadioButton* MakeOption(SettingsForm::Option option, int captionId);
    QPushButton* MakeSearchButton();
    void ApplyPageLook();

    // Shows the form's state; the widgets' own signals stay quiet meanwhile.
    void Mirror();
    // Hands a change of the user to the form, then shows the form again.
    template <typename Change> void UserChange(Change change);
    void Ok();

    MainWindow& m_mainWindow;
    SettingsForm m_form;
    std::array<QCheckBox*, SettingsForm::kCheckCount> m_checks{};
    std::array<QLineEdit*, SettingsForm::kFieldCount> m_fields{};
    std::array<QComboBox*, SettingsForm::kListCount> m_lists{};
    std::array<QRadioButton*, SettingsForm::kOptionCount> m_options{};
    std::array<QPushButton*, SettingsForm::kButtonCount> m_buttons{};
    std::array<QWidget*, 6> m_pages{};
    bool m_mirroring = false;
};
