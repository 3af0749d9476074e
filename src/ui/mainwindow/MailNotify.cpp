/*
 * Shows the mail notice in one popup that is reused from call to call. Show plays the sound if
 * asked, clears the popup, applies the look LookFor picks, then adds the text items and opens it.
 * Clicks come back through the ItemClick signal, where the OK id closes the popup.
 */
#include "ui/mainwindow/MailNotify.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/ProgramFiles.h"
#include "app/UiText.h"
#include "platform/ui/PopupNotifier.h"
#include "ui/mainwindow/NotifySoundPlayer.h"
#include "ui/mainwindow/ThemeManager.h"

#include <QWidget>

namespace {

// The item rectangles are given by their edges (left, top, right, bottom).
QRect edges(int left, int top, int right, int bottom)
{
    // QRect takes a width and height, so edges 10, 50, 205, 80 become 195 by 30.
    return QRect(left, top, right - left, bottom - top);
}

// The three arrangements of the popup's themes: (theme, transparency, title place).
MailNotify::Look lookOf(int theme, int transparency, int titleTop)
{
    return {theme, transparency, edges(10, titleTop, 205, titleTop + 30)};
}

} // namespace

// On Windows XP, style 3 gives theme 3 at transparency 225, but style 0 gives theme 5 at 200. An
// unlisted style returns an empty Look, so Show adds no title.
MailNotify::Look MailNotify::LookFor(int visualStyle, const AppInit::WindowsVersion& version)
{
    const bool vistaOr7 = version.bWinVista || version.bWin7;
    const bool xpOrLater = vistaOr7 || version.bWinXP || version.bWin2003;
    const Look rounded = lookOf(3, 225, 6);
    const Look square = lookOf(5, 200, 15);
    switch (visualStyle) {
    case 0:
    case 1:
        return vistaOr7 ? rounded : square;
    case 2:
        return lookOf(2, 225, 20);
    case 3:
        return xpOrLater ? rounded : square;
    case 4:
        return vistaOr7 ? square : rounded;
    case 5:
    case 6:
        return lookOf(4, 225, 20);
    default:
        return {};
    }
}

MailNotify::MailNotify(QWidget* owner) : m_popup(new PopupNotifier(owner))
{
    QObject::connect(m_popup, &PopupNotifier::ItemClick, m_popup,
                     [this](int id) { NotifyControl_ItemClick(id); });
}

// Defined here because the unique_ptr needs the complete NotifySoundPlayer type to delete it.
MailNotify::~MailNotify() = default;

void MailNotify::Show(const QString& title, const QString& server, bool sound, int visualStyle,
                      const QPoint& bottomRight)
{
    if (sound) {
        // The player is kept once made; if Make gives none, the notice appears silently and the
        // next one tries again.
        if (!m_sound)
            m_sound = NotifySoundPlayer::Make();
        if (m_sound)
            m_sound->Play(AppInit::ProgramFiles::NotifySound());
    }
    m_popup->RemoveAllItems();
    const Look look = LookFor(visualStyle, AppInit::Platform());
    if (look.theme) {
        m_popup->setTheme(*look.theme);
        ThemeManager::StylePopup(*m_popup, *look.theme);
    }
    if (look.transparency)
        m_popup->setTransparency(*look.transparency);
    if (look.titleRect)
        m_popup->AddItem({*look.titleRect, title, 0, false, Qt::AlignLeft | Qt::AlignTop});
    m_popup->AddItem({edges(10, 50, 205, 80), AppInit::UIText(736) + ' ' + server, 0, false,
                      Qt::AlignLeft | Qt::AlignTop});
    m_popup->AddItem(
        {edges(155, 85, 205, 100), QStringLiteral("OK"), kOkItemId, true, Qt::AlignRight | Qt::AlignTop});
    m_popup->setAnimation(PopupNotifier::AnimationSlide);
    m_popup->setAnimationDelay(250);
    m_popup->setShowDelay(10000);
    m_popup->setPopupSize(QSize(215, 110));
    m_popup->Show(bottomRight);
}

void MailNotify::NotifyControl_ItemClick(int id)
{
    // The title and server items carry id 0, so their clicks leave the popup open.
    if (id == kOkItemId)
        m_popup->Close();
}
