#include "ui/dialogs/frmEinstell.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "bookmarks/dialogs/frmStartUrlFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VisualThemes.h"
#include "ui/mainwindow/SystemAppearance.h"
#include "ui/services/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using AppInit::UIText;
using F = SettingsForm;

namespace {

constexpr int kSettingsWidthTwips = 7425;
constexpr int kSettingsHeightTwips = 7380;
constexpr int kSettingsButtonWidthTwips = 1215;
constexpr int kSettingsButtonGapTwips = 90;
constexpr int kSettingsMarginTwips = 90;
constexpr int kSettingsEnterKey = 13;

QLabel* settingsHeading(int captionId)
{
    auto* label = new QLabel(UIText(captionId));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

frmEinstell::frmEinstell(MainWindow& mainWindow)
    : QDialog(mainWindow.DialogOwner(), Qt::Dialog | Qt::CustomizeWindowHint |
                                            Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint),
      SSTab1(new QTabWidget(this)), Text3(nullptr), Command1(nullptr), Command2(nullptr),
      ReportControl1(nullptr), Standard(new QPushButton(UIText(715), this)),
      Save(new QPushButton(QStringLiteral("OK"), this)), Quit(new QPushButton(UIText(716), this)),
      m_mainWindow(mainWindow), m_form(*mainWindow.Settings(), *mainWindow.ExtSettings(), *this)
{
    setModal(true);
    setWindowTitle(UIText(724));
    // Enter runs OK only from the boxes that ask for it and on OK itself (keyPressEvent), so no
    // button may become the dialog's default.
    for (QPushButton* pushButton : {Standard, Save, Quit})
        pushButton->setAutoDefault(false);

    m_pages = {BuildGeneralPage(), BuildWindowsPage(), BuildStartupPage(),
               BuildMailPage(),    BuildOptInPage(),   BuildFeedPage()};
    constexpr int pageCaptions[] = {704, 707, 706, 705, 1614, 752};
    for (size_t page = 0; page < m_pages.size(); ++page)
        SSTab1->addTab(m_pages[page], UIText(pageCaptions[page]));

    for (QLineEdit* okOnEnter : {m_fields[F::Text1], m_fields[F::Text2], m_fields[F::Text3]})
        connect(okOnEnter, &QLineEdit::returnPressed, this, &frmEinstell::Ok);
    connect(Text3, &QComboBox::activated, this,
            [this](int index) { UserChange([&] { m_form.Text3_Click(index); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { BrowseForFile(F::SearchEngineFilePicker); });
    connect(Command2, &QPushButton::clicked, this, [this] { BrowseForFile(F::MailProgramPicker); });
    connect(m_buttons[F::LayoutSearch_Btn], &QPushButton::clicked, this,
            [this] { BrowseForFile(F::LayoutFilePicker); });
    connect(m_buttons[F::StartFolder_Btn], &QPushButton::clicked, this, &frmEinstell::StartFolder_Btn_Click);
    ReportControl1->installEventFilter(this);
    connect(ReportControl1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (!m_mirroring && column == 1)
            m_form.SetSecFeature(ReportControl1->indexOfTopLevelItem(row), row->checkState(1) == Qt::Checked);
    });
    connect(Standard, &QPushButton::clicked, this,
            [this] { UserChange([this] { m_form.Standard_Click(); }); });
    connect(Save, &QPushButton::clicked, this, &frmEinstell::Ok);
    connect(Quit, &QPushButton::clicked, this, &QDialog::reject);

    m_form.Load();
    SSTab1->setTabVisible(4, m_form.FeatureControlsShown());
    // The desktop's font may need more room than the window's size in twips gives the captions
    // of the tabs: the window widens so that every tab shows whole.
    const int tabsWidth = SSTab1->tabBar()->sizeHint().width() + TwipsToPixels(kSettingsMarginTwips, this);
    setFixedSize(std::max(TwipsToPixels(kSettingsWidthTwips, this), tabsWidth),
                 TwipsToPixels(kSettingsHeightTwips, this));
    SSTab1->setCurrentIndex(0);
    ApplyPageLook();
    Mirror();
}

frmEinstell::~frmEinstell() = default;

QCheckBox* frmEinstell::MakeCheck(F::Check box, const QString& caption)
{
    auto* check = new QCheckBox(caption);
    m_checks[box] = check;
    connect(check, &QCheckBox::toggled, this, [this, box](bool ticked) {
        if (!m_mirroring)
            UserChange([&] { m_form.SetChecked(box, ticked); });
    });
    return check;
}

QLineEdit* frmEinstell::MakeField(F::Field field, int limit)
{
    return BindField(field, new QLineEdit, limit);
}

QLineEdit* frmEinstell::BindField(F::Field field, QLineEdit* edit, int limit)
{
    edit->setMaxLength(limit);
    m_fields[field] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (!m_mirroring)
            m_form.SetText(field, text);
    });
    return edit;
}

QComboBox* frmEinstell::MakeList(F::List list)
{
    auto* combo = new QComboBox;
    m_lists[list] = combo;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, list](int index) {
        if (!m_mirroring)
            UserChange([&] { m_form.Select(list, index); });
    });
    return combo;
}

QRadioButton* frmEinstell::MakeOption(F::Option option, int captionId)
{
    auto* radio = new QRadioButton(UIText(captionId));
    // The form keeps the groups: the layout option stands alone beside the start boxes.
    radio->setAutoExclusive(false);
    m_options[option] = radio;
    connect(radio, &QRadioButton::clicked, this,
            [this, option] { UserChange([&] { m_form.SelectOption(option); }); });
    return radio;
}

QPushButton* frmEinstell::MakeSearchButton()
{
    auto* search = new QPushButton(UIText(723));
    search->setAutoDefault(false);
    return search;
}

QWidget* frmEinstell::BuildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(UIText(700)), 0, 0);
    grid->addWidget(MakeField(F::Text1, F::kUrlLimit), 0, 1, 1, 2);
    grid->addWidget(new QLabel(UIText(701)), 1, 0);
    grid->addWidget(MakeField(F::Text2, F::kUrlLimit), 1, 1, 1, 2);
    grid->addWidget(new QLabel(UIText(1505)), 2, 0);
    grid->addWidget(MakeField(F::Text4, F::kUrlLimit), 2, 1);
    Command1 = MakeSearchButton();
    grid->addWidget(Command1, 2, 2);
    grid->addWidget(new QLabel(UIText(702)), 3, 0);
    Text3 = new QComboBox;
    Text3->setEditable(true);
    // What is typed is the command stored: a completion from the list must not take its place.
    Text3->setCompleter(nullptr);
    Text3->setInsertPolicy(QComboBox::NoInsert);
    BindField(F::Text3, Text3->lineEdit(), F::kUrlLimit);
    grid->addWidget(Text3, 3, 1);
    Command2 = MakeSearchButton();
    grid->addWidget(Command2, 3, 2);
    grid->addWidget(new QLabel(UIText(703)), 4, 0);
    grid->addWidget(MakeList(F::Combo1), 4, 1);
    grid->addWidget(new QLabel(UIText(753)), 5, 0);
    auto* visitRow = new QHBoxLayout;
    visitRow->addWidget(MakeList(F::Combo4));
    visitRow->addWidget(new QLabel(UIText(754)));
    visitRow->addStretch();
    grid->addLayout(visitRow, 5, 1);
    grid->addWidget(new QLabel(UIText(728)), 6, 0);
    grid->addWidget(MakeList(F::Combo3), 6, 1);

    auto* checks = new QGridLayout;
    checks->addWidget(MakeCheck(F::Check20, UIText(756)), 0, 0);
    checks->addWidget(MakeCheck(F::Check5, UIText(711)), 1, 0);
    checks->addWidget(MakeCheck(F::Check14, UIText(745)), 1, 1);
    auto* tabSides = new QHBoxLayout;
    tabSides->addWidget(MakeOption(F::Option4, 732));
    tabSides->addWidget(MakeOption(F::Option5, 733));
    tabSides->addWidget(MakeOption(F::Option6, 742));
    tabSides->addWidget(MakeOption(F::Option7, 743));
    tabSides->addStretch();
    checks->addLayout(tabSides, 2, 0, 1, 2);
    checks->addWidget(MakeCheck(F::Check22, UIText(758)), 3, 0, 1, 2);
    checks->addWidget(MakeCheck(F::Check1, UIText(710)), 4, 0);
    checks->addWidget(MakeCheck(F::Check13, UIText(744)), 5, 0);
    checks->addWidget(MakeCheck(F::Check23, UIText(760)), 5, 1);
    checks->addWidget(MakeCheck(F::Check15, UIText(747)), 6, 0, 1, 2);
    checks->addWidget(MakeCheck(F::Check16, UIText(110)), 7, 0, 1, 2);
    grid->addLayout(checks, 7, 0, 1, 3);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* frmEinstell::BuildWindowsPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(settingsHeading(712));
    column->addWidget(MakeCheck(F::Check3, UIText(713)));
    column->addWidget(MakeCheck(F::Check4, UIText(714)));
    column->addWidget(MakeCheck(F::Check8, UIText(419)));
    column->addWidget(MakeCheck(F::Check9, UIText(416)));
    column->addWidget(MakeCheck(F::Check10, UIText(417)));
    column->addWidget(MakeCheck(F::Check11, UIText(421)));
    column->addWidget(MakeCheck(F::Check12, UIText(740) + ' ' + UIText(1615)));
    column->addSpacing(TwipsToPixels(120, this));
    column->addWidget(settingsHeading(746));
    auto* toolSides = new QHBoxLayout;
    toolSides->addWidget(MakeOption(F::Option9, 732));
    toolSides->addWidget(MakeOption(F::Option8, 733));
    toolSides->addWidget(MakeOption(F::Option2, 742));
    toolSides->addWidget(MakeOption(F::Option1, 743));
    toolSides->addStretch();
    column->addLayout(toolSides);
    column->addStretch();
    return page;
}

QWidget* frmEinstell::BuildStartupPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(MakeCheck(F::Check2, UIText(709)), 0, 0, 1, 2);
    grid->addWidget(MakeCheck(F::Check24, UIText(761)), 1, 0, 1, 2);
    grid->addWidget(MakeCheck(F::Check6, UIText(725)), 2, 0, 1, 2);
    QLineEdit* folder = MakeField(F::Text5, F::kUrlLimit);
    folder->setReadOnly(true);
    grid->addWidget(folder, 3, 0);
    m_buttons[F::StartFolder_Btn] = MakeSearchButton();
    grid->addWidget(m_buttons[F::StartFolder_Btn], 3, 1);
    grid->addWidget(MakeOption(F::Option3, 726), 4, 0, 1, 2);
    grid->addWidget(MakeField(F::Text16, F::kUrlLimit), 5, 0);
    m_buttons[F::LayoutSearch_Btn] = MakeSearchButton();
    grid->addWidget(m_buttons[F::LayoutSearch_Btn], 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

QWidget* frmEinstell::BuildMailPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(new QLabel(UIText(734)));
    intervalRow->addWidget(MakeList(F::Combo2));
    intervalRow->addWidget(new QLabel(UIText(735)));
    intervalRow->addStretch();
    intervalRow->addWidget(MakeCheck(F::Check7, UIText(731)));
    column->addLayout(intervalRow);
    for (int mailbox = 0; mailbox < 4; ++mailbox) {
        auto* block = new QGridLayout;
        block->addWidget(new QLabel(UIText(736)), 0, 0);
        block->addWidget(MakeField(F::Field(F::TextSrv1 + mailbox), F::kMailFieldLimit), 0, 1, 1, 3);
        block->addWidget(MakeCheck(F::Check(F::CheckM1 + mailbox), UIText(727)), 0, 4);
        block->addWidget(new QLabel(UIText(737)), 1, 0);
        block->addWidget(MakeField(F::Field(F::TextUsr1 + mailbox), F::kMailFieldLimit), 1, 1);
        block->addWidget(new QLabel(UIText(738)), 1, 2);
        QLineEdit* password = MakeField(F::Field(F::TextPwd1 + mailbox), F::kMailFieldLimit);
        password->setEchoMode(QLineEdit::Password);
        block->addWidget(password, 1, 3);
        block->setColumnStretch(1, 1);
        block->setColumnStretch(3, 1);
        column->addSpacing(TwipsToPixels(90, this));
        column->addLayout(block);
    }
    for (F::Field first : {F::TextSrv1, F::TextUsr1, F::TextPwd1}) {
        for (int mailbox = 0; mailbox < 4; ++mailbox) {
            connect(m_fields[size_t(first + mailbox)], &QLineEdit::returnPressed, this, [this] {
                if (m_form.KeyPressed(kSettingsEnterKey))
                    accept();
            });
        }
    }
    column->addStretch();
    return page;
}

QWidget* frmEinstell::BuildOptInPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    ReportControl1 = new QTreeWidget;
    ReportControl1->setColumnCount(2);
    ReportControl1->setHeaderHidden(true);
    ReportControl1->setRootIsDecorated(false);
    ReportControl1->setColumnWidth(0, TwipsToPixels(417 * 15, this));
    column->addWidget(ReportControl1);
    auto* restart = new QLabel(UIText(1615));
    column->addWidget(restart, 0, Qt::AlignRight);
    return page;
}

QWidget* frmEinstell::BuildFeedPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(MakeCheck(F::Check17, UIText(748)));
    column->addSpacing(TwipsToPixels(120, this));
    column->addWidget(settingsHeading(751));
    column->addWidget(MakeCheck(F::Check18, UIText(749)));
    column->addWidget(MakeCheck(F::Check19, UIText(750)));
    column->addWidget(MakeCheck(F::Check21, UIText(757)));
    column->addStretch();
    return page;
}

frmEinstell::PageBackground frmEinstell::PageBackgroundOf(int visualStyle, bool xpOrLater,
                                                          bool desktopThemeActive)
{
    if (visualStyle < 2 || visualStyle > 7 || !xpOrLater)
        return PageBackground::Own;
    return desktopThemeActive ? PageBackground::ThemeBase : PageBackground::ThemeWindow;
}

void frmEinstell::ApplyPageLook()
{
    SystemAppearance::DetectWindowsTheme();
    const int style = VisualThemes::nVisualStyle();
    const PageBackground background =
        PageBackgroundOf(style, AppInit::IsWinXPOrLater(), SystemAppearance::nThemeActive() == 1);
    if (background == PageBackground::Own)
        return;
    const QPalette theme = VisualThemes::paletteOf(style);
    const QColor colour =
        theme.color(background == PageBackground::ThemeBase ? QPalette::Base : QPalette::Window);
    for (QWidget* page : m_pages) {
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, colour);
        page->setPalette(palette);
        page->setAutoFillBackground(true);
    }
}

template <typename Change> void frmEinstell::UserChange(Change change)
{
    change();
    Mirror();
}

void frmEinstell::Mirror()
{
    m_mirroring = true;
    const auto& clients = m_form.MailClients();
    if (Text3->count() != int(clients.size())) {
        Text3->clear();
        for (const F::MailClient& client : clients)
            Text3->addItem(client.name);
    }
    const auto& features = m_form.SecFeatures();
    if (ReportControl1->topLevelItemCount() != int(features.size())) {
        ReportControl1->clear();
        for (const F::SecFeature& feature : features)
            new QTreeWidgetItem(ReportControl1, {feature.name});
    }
    for (size_t row = 0; row < features.size(); ++row)
        ReportControl1->topLevelItem(int(row))->setCheckState(1, features[row].ticked ? Qt::Checked
                                                                                      : Qt::Unchecked);
    for (int box = 0; box < F::kCheckCount; ++box) {
        m_checks[size_t(box)]->setChecked(m_form.IsChecked(F::Check(box)));
        m_checks[size_t(box)]->setEnabled(m_form.IsEnabled(F::Check(box)));
    }
    m_checks[F::Check12]->setVisible(m_form.FeatureControlsShown());
    for (int field = 0; field < F::kFieldCount; ++field) {
        QLineEdit* edit = m_fields[size_t(field)];
        if (edit->text() != m_form.Text(F::Field(field)))
            edit->setText(m_form.Text(F::Field(field)));
        edit->setEnabled(m_form.IsEnabled(F::Field(field)));
    }
    for (int list = 0; list < F::kListCount; ++list) {
        QComboBox* combo = m_lists[size_t(list)];
        const auto& entries = m_form.Entries(F::List(list));
        if (combo->count() != int(entries.size())) {
            combo->clear();
            for (const F::Entry& entry : entries)
                combo->addItem(entry.text);
        }
        combo->setCurrentIndex(m_form.SelectedIndex(F::List(list)));
    }
    for (int option = 0; option < F::kOptionCount; ++option)
        m_options[size_t(option)]->setChecked(m_form.IsSelected(F::Option(option)));
    for (int button = 0; button < F::kButtonCount; ++button)
        m_buttons[size_t(button)]->setEnabled(m_form.IsEnabled(F::Button(button)));
    m_mirroring = false;
}

void frmEinstell::Ok()
{
    const bool closes = m_form.Save_Click();
    Mirror();
    if (closes)
        accept();
}

void frmEinstell::FocusField(F::Field field)
{
    const size_t page = field >= F::TextSrv1 ? 3 : (field == F::Text5 || field == F::Text16) ? 2 : 0;
    SSTab1->setCurrentWidget(m_pages[page]);
    // The form asks before the widgets show its new state.
    m_fields[field]->setEnabled(m_form.IsEnabled(field));
    m_fields[field]->setFocus(Qt::OtherFocusReason);
}

void frmEinstell::ShowFieldRequired()
{
    ShowMessage(this, QMessageBox::Warning, UIText(1113), UIText(1049));
}

void frmEinstell::ShowDefaultQuickButtons()
{
    m_mainWindow.ShowDefaultQuickButtons();
}

bool frmEinstell::ConfirmDefaultMailClient(const QString& name)
{
    return ShowMessage(this, QMessageBox::Question, UIText(1113), name + ' ' + UIText(111),
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void frmEinstell::ShowFailure(const QString& text)
{
    ShowMessage(this, QMessageBox::Warning, UIText(1113), text);
}

void frmEinstell::BrowseForFile(F::Picker which)
{
    const F::FilePicker picker = F::PickerFor(which);
    QString chosen;
    {
        // The settings dialog keeps outside input refused after the file dialog closes.
        const AppInit::ExternalInputLock lock;
        chosen =
            ShowOpenFile(this, picker.title, picker.keepsLastFolder ? Dialogs::LastFolder() : picker.folder,
                         picker.filter, 1);
    }
    UserChange([&] { m_form.TakePickedFile(picker, chosen); });
}

void frmEinstell::StartFolder_Btn_Click()
{
    frmStartUrlFolder folders(this, *m_mainWindow.Settings());
    folders.frmMyParent = this;
    ModalDialog::RunModal(folders);
}

void frmEinstell::Update(const QString& sKey, const QString& sFolder, CBookmarkArchiv* /*oArc*/)
{
    UserChange([&] { m_form.Update(sKey, sFolder); });
}

bool frmEinstell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ReportControl1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Space turns over the first selected row.
        const QList<QTreeWidgetItem*> selected = ReportControl1->selectedItems();
        if (!selected.isEmpty()) {
            const int row = ReportControl1->indexOfTopLevelItem(selected.first());
            UserChange([&] { m_form.SetSecFeature(row, !m_form.SecFeatures()[size_t(row)].ticked); });
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEinstell::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    m_form.SetShown(true);
}

void frmEinstell::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == Save) {
        Ok();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEinstell::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int buttonHeight = Command1->sizeHint().height();
    const int margin = TwipsToPixels(kSettingsMarginTwips, this);
    SSTab1->setGeometry(0, 0, width(), height() - buttonHeight * 18 / 10);
    const int buttonWidth = TwipsToPixels(kSettingsButtonWidthTwips, this);
    const int gap = TwipsToPixels(kSettingsButtonGapTwips, this);
    int left = width() - margin - 3 * buttonWidth - 2 * gap;
    const int top = height() - buttonHeight * 14 / 10;
    for (QPushButton* pushButton : {Standard, Save, Quit}) {
        pushButton->setGeometry(left, top, buttonWidth, buttonHeight);
        left += buttonWidth + gap;
    }
}
