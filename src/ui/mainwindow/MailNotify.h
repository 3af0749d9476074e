#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class PopupNotifier;
class NotifySoundPlayer;
class QWidget;

namespace AppInit {
struct WindowsVersion;
}

// The mail notice: the popup at the main window's bottom-right corner with its title line,
// the server line and an OK link, for 10 seconds, and the notification sound when asked.
class MailNotify
{
public:
    static constexpr int kOkItemId = 3;

    // The popup's look for a visual style: theme value, transparency and the title item's
    // place. A value left empty keeps what the popup had; no title place shows no title.
    struct Look
    {
        std::optional<int> theme;
        std::optional<int> transparency;
        std::optional<QRect> titleRect;
    };
    static Look LookFor(int visualStyle, const AppInit::WindowsVersion& version);

    explicit MailNotify(QWidget* owner);
    ~MailNotify();

    // Shows the notice with its bottom-right corner at the point (screen pixels).
    void Show(const QString& title, const QString& server, bool sound, int visualStyle,
              const QPoint& bottomRight);

    PopupNotifier* NotifyControl() const { return m_popup; }
    // The notification sound, once a notice has asked for it.
    const NotifySoundPlayer* Sound() const { return m_sound.get(); }

private:
    void NotifyControl_ItemClick(int id);

    PopupNotifier* m_popup;
    std::unique_ptr<NotifySoundPlayer> m_sound;
};
