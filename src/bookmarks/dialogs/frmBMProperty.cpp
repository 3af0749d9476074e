/*
 * Builds the bookmark properties window in code and carries one bookmark through it. Show creates
 * the dialog, Form_Load loads the presenter from the hand-over and copies its values into the
 * controls, and the signal handlers send the user's changes back to the presenter. On OK the
 * presenter checks its fields and writes them into m_record, which goes to the host as a new or an
 * updated bookmark. Form_Load has to succeed before the window is run, because the controls have
 * no captions or values until then.
 */
#include "bookmarks/dialogs/frmBMProperty.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using AppInit::UIText;

namespace {

constexpr int kTextTitle = 1301;
constexpr int kTextUrl = 1302;
constexpr int kTextDescription = 1303;
constexpr int kTextOptions = 1304;
constexpr int kTextIsFeed = 1305;
constexpr int kTextAdressbarVisible = 713;
constexpr int kTextToolbarVisible = 714;
constexpr int kTextCancel = 716;
constexpr int kTextOk = 717;
constexpr int kTextFieldRequired = 1049;
constexpr int kTextMessage = 1113;
constexpr int kTextBookmark = 1300;

// The dialog as designed, in twips: the window, the frame round the input panel, the panel
// inside the frame (the input controls are placed within it) and the two buttons.
constexpr int kWidthTwips = 7140;
// At 1440 twips to the inch, a 96 dpi screen shows the window 476 by 351 pixels. The buttons end
// at 4800 + 345 = 5145, which leaves 120 twips below them, the same margin as right of the frame
// (7140 - 120 - 6900).
constexpr int kHeightTwips = 5265;
const QRect kFrameTwips(120, 60, 6900, 4605);
const QRect kPanelTwips(45, 120, 6810, 4440);
const QRect kOkTwips(2070, 4800, 1305, 345);
const QRect kCancelTwips(3690, 4800, 1305, 345);

// The position counts from the widget's parent, so a control has to be created under its final
// parent before it is placed.
void place(QWidget* widget, const QRect& twips)
{
    widget->setGeometry(TwipsToPixels(twips.x(), widget), TwipsToPixels(twips.y(), widget),
                        TwipsToPixels(twips.width(), widget), TwipsToPixels(twips.height(), widget));
}

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

bool frmBMProperty::Show(QWidget* owner, BookmarkPropertiesHandover& handover, BookmarkPropertiesHost& host)
{
    frmBMProperty dialog(handover, host, owner);
    // Loading comes before the input lock, so the early return leaves no lock behind.
    if (!dialog.Form_Load())
        return false;
    AppInit::LockExternalInput(true);
    ModalDialog::RunModal(dialog);
    AppInit::LockExternalInput(false);
    // True means only that the dialog was shown; a cancelled dialog returns it too.
    return true;
}

frmBMProperty::frmBMProperty(BookmarkPropertiesHandover& handover, BookmarkPropertiesHost& host,
                             QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_handover(handover), m_host(host)
{
    setModal(true);
    setObjectName(QStringLiteral("frmBMProperty"));
    BuildControls();
    // The size is fixed before the move, since centring takes half of rect() away from the
    // screen's centre.
    setFixedSize(TwipsToPixels(kWidthTwips, this), TwipsToPixels(kHeightTwips, this));
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmBMProperty::BuildControls()
{
    auto* frame = new QGroupBox(this);
    place(frame, kFrameTwips);
    auto* panel = new QWidget(frame);
    place(panel, kPanelTwips);

    QFont labelFont = font();
    labelFont.setBold(true);
    const auto label = [&](const QString& name, const QRect& twips) {
        auto* control = new QLabel(panel);
        control->setObjectName(name);
        control->setFont(labelFont);
        place(control, twips);
        return control;
    };
    const auto named = [](auto* control, const QString& name, const QRect& twips) {
        control->setObjectName(name);
        place(control, twips);
        return control;
    };

    m_label1 = label(QStringLiteral("Label1"), {60, 30, 1275, 255});
    m_text1 = named(new QLineEdit(panel), QStringLiteral("Text1"), {60, 300, 6675, 315});
    m_label2 = label(QStringLiteral("Label2"), {60, 780, 1275, 255});
    m_text2 = named(new QLineEdit(panel), QStringLiteral("Text2"), {60, 1050, 6675, 315});
    m_check3 = named(new QCheckBox(panel), QStringLiteral("Check3"), {60, 1530, 1845, 195});
    m_label3 = label(QStringLiteral("Label3"), {60, 1920, 1275, 255});
    m_text3 = named(new QPlainTextEdit(panel), QStringLiteral("Text3"), {60, 2220, 6675, 1125});
    m_label4 = label(QStringLiteral("Label4"), {60, 3480, 2055, 255});
    m_check1 = named(new QCheckBox(panel), QStringLiteral("Check1"), {60, 3750, 2000, 285});
    m_check2 = named(new QCheckBox(panel), QStringLiteral("Check2"), {60, 4050, 2000, 285});
    // The buttons are children of the dialog, not of the panel, so their twips count from the
    // window's corner.
    m_ok = named(new QPushButton(this), QStringLiteral("Ok"), kOkTwips);
    m_cancel = named(new QPushButton(this), QStringLiteral("Cancel"), kCancelTwips);

    // A description keeps its lines as typed: no wrapping, both scroll bars, Tab moves on.
    m_text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text3->setTabChangesFocus(true);

    // Enter is the keyboard preview's to handle; no button takes it as the default.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    // Follows the controls from top to bottom, which puts Check3 between the address and the
    // description. The loop links neighbours in pairs, and the same list then receives the event
    // filter, so a control added here gets both.
    QWidget* tabOrder[] = {m_text1, m_text2, m_check3, m_text3, m_check1, m_check2, m_ok, m_cancel};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QWidget* control : tabOrder)
        control->installEventFilter(this);

    // These connections exist before Form_Load fills the fields, so text set there also passes
    // through the presenter's setters, not just what the user types.
    connect(m_text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_presenter.SetTitle(text); });
    connect(m_text2, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_presenter.SetAddress(text); });
    connect(m_text3, &QPlainTextEdit::textChanged, this,
            [this] { m_presenter.SetDescription(m_text3->toPlainText()); });
    // Only the user's clicks come in here; the dialog sets the boxes from the presenter.
    connect(m_check3, &QCheckBox::clicked, this, [this](bool ticked) {
        // All three boxes are drawn again, because the presenter holds the ticked and enabled
        // state of each and the feed flag may affect the others.
        m_presenter.SetFeed(ticked);
        ShowCheckBoxes();
    });
    connect(m_check1, &QCheckBox::clicked, this,
            [this](bool ticked) { m_presenter.SetAdressbarOption(ticked); });
    connect(m_check2, &QCheckBox::clicked, this,
            [this](bool ticked) { m_presenter.SetToolbarOption(ticked); });
    connect(m_ok, &QPushButton::clicked, this, &frmBMProperty::Ok_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmBMProperty::Cancel_Click);
}

bool frmBMProperty::Form_Load()
{
    setWindowTitle(UIText(kTextBookmark));
    m_label1->setText(UIText(kTextTitle));
    m_label2->setText(UIText(kTextUrl));
    m_label3->setText(UIText(kTextDescription));
    m_label4->setText(UIText(kTextOptions));
    m_check3->setText(UIText(kTextIsFeed));
    m_check1->setText(UIText(kTextAdressbarVisible));
    m_check2->setText(UIText(kTextToolbarVisible));
    m_ok->setText(UIText(kTextOk));
    m_cancel->setText(UIText(kTextCancel));

    if (m_handover.bNewBkm) {
        m_presenter.LoadNew(m_handover);
    } else {
        if (!m_handover.selectedBookmark) {
            // An item without link, title or a usable id: there is nothing to show or store.
            AppInit::LogError(QStringLiteral("No bookmark can be read for the selected node"), 91,
                              QStringLiteral("frmBMProperty.Form_Load()"));
            return false;
        }
        // Editing starts from the whole stored record, so whatever StoreFields does not write goes
        // back to the host as it was read.
        m_record = *m_handover.selectedBookmark;
        m_presenter.LoadEdit(m_record);
    }

    // Replaces the general caption set above with the one the presenter gives for the loaded mode.
    setWindowTitle(m_presenter.Caption());
    m_text1->setText(m_presenter.Title());
    m_text2->setText(m_presenter.Address());
    m_text3->setPlainText(m_presenter.Description());
    ShowCheckBoxes();
    return true;
}

void frmBMProperty::ShowCheckBoxes()
{
    // setChecked does not emit clicked, so showing the presenter's state cannot call back into the
    // handlers that change it.
    const auto show = [](QCheckBox* box, const BookmarkPropertiesPresenter::CheckBox& state) {
        box->setChecked(state.ticked);
        box->setEnabled(state.enabled);
    };
    show(m_check3, m_presenter.Feed());
    show(m_check1, m_presenter.AdressbarOption());
    show(m_check2, m_presenter.ToolbarOption());
}

// Reached by a click on OK and by Enter through eventFilter. The dialog closes only when no
// required field is missing.
void frmBMProperty::Ok_Click()
{
    const BookmarkPropertiesPresenter::MissingField missing = m_presenter.CheckFields();
    if (missing != BookmarkPropertiesPresenter::MissingField::None) {
        // The focus moves after the message has been closed, to the title if that is the missing
        // field and otherwise to the address. Nothing has been stored at this point and the dialog
        // stays open.
        ShowMessage(this, QMessageBox::Critical, UIText(kTextMessage), UIText(kTextFieldRequired));
        (missing == BookmarkPropertiesPresenter::MissingField::Title ? m_text1 : m_text2)->setFocus();
        return;
    }

    if (m_handover.bNewBkm)
        StoreNewBookmark();
    else
        StoreEditedBookmark();
    // The title and address in the hand-over are used up once the bookmark is stored; after Cancel
    // they keep their values.
    m_handover.BkTitel.clear();
    m_handover.BkUrl.clear();
    accept();
}

void frmBMProperty::StoreNewBookmark()
{
    // Starts from an empty record, so the new bookmark holds only defaults and what the presenter
    // writes.
    m_record = Bookmark{};
    m_presenter.StoreFields(m_record);
    m_host.AddBkmToArchive(m_record, m_handover.BkAddInto, false);
}

void frmBMProperty::StoreEditedBookmark()
{
    m_presenter.StoreFields(m_record);
    m_host.UpdateBookmark(m_record);
}

void frmBMProperty::Cancel_Click()
{
    reject();
}

bool frmBMProperty::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Returning true ends the key here, so the focused control and QDialog do not handle it a
        // second time.
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (isEnter(key)) {
            // Enter in the description matches neither test and goes on to the editor, where it
            // starts a new line. On a check box it is passed on as well, and does not confirm the
            // dialog.
            if (watched == m_text1 || watched == m_text2 || watched == m_ok) {
                Ok_Click();
                return true;
            }
            if (watched == m_cancel) {
                Cancel_Click();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_text2) {
        // The rule waits until the address field is left, so it does not run on each keystroke. It
        // can change the boxes, hence the redraw. The event is then passed on, because the field
        // needs its own focus handling.
        m_presenter.ApplyMediaRule();
        ShowCheckBoxes();
    }
    return QDialog::eventFilter(watched, event);
}
