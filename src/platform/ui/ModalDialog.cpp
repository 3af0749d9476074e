#include "platform/ui/ModalDialog.h"

#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A window a dialog can stand over: shown, and a window of its own kind (not a menu, a tool
// tip or a frameless notice).
bool canOwn(const QWidget* window, const QWidget* except)
{
    if (!window || window == except || !window->isVisible())
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QWidget* shownOwner(QWidget* wanted, const QWidget* except)
{
    if (wanted && canOwn(wanted->window(), except))
        return wanted->window();
    if (QWidget* active = QApplication::activeWindow(); active && canOwn(active, except))
        return active;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (canOwn(window, except) && window->windowType() == Qt::Window)
            return window;
    }
    return nullptr;
}

// The notices waiting for their turn (see Notices in the header).
class NoticeQueue : public QObject
{
public:
    static NoticeQueue& instance()
    {
        static auto* queue = new NoticeQueue(qApp);
        return *queue;
    }

    void add(QWidget* owner, std::function<void(QWidget*)> show)
    {
        if (m_waiting.isEmpty())
            qApp->installEventFilter(this);
        m_waiting.append({owner, owner != nullptr, std::move(show)});
        schedule();
    }

    bool pending() const { return m_showing || !m_waiting.isEmpty(); }

    void hold() { ++m_holds; }
    void release()
    {
        if (--m_holds == 0 && !m_waiting.isEmpty())
            schedule();
    }

protected:
    // A window shown, restored or closed may be what a notice waits for.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) &&
            watched->isWidgetType() && !m_showing)
            schedule();
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    struct Notice
    {
        QPointer<QWidget> owner;
        bool owned; // an owner was given: one that has gone is replaced by a shown window
        std::function<void(QWidget*)> show;
    };

    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_scheduled = false;
            showNext();
        });
    }

    // An owner is ready once it is on screen: a page's window shown after it was made, a main
    // window after the start has shown it.
    static bool ready(const QWidget* owner) { return owner->isVisible() && !owner->window()->isMinimized(); }

    void showNext()
    {
        // A notice waits for the open dialog, whose closing brings the next turn, and for the
        // code that holds notices back.
        if (m_showing || m_holds > 0 || QApplication::activeModalWidget())
            return;
        for (qsizetype i = 0; i < m_waiting.size(); ++i) {
            const Notice& notice = m_waiting.at(i);
            if (notice.owned && notice.owner && !ready(notice.owner))
                continue;
            Notice taken = m_waiting.takeAt(i);
            if (m_waiting.isEmpty())
                qApp->removeEventFilter(this);
            QWidget* owner = taken.owned ? ModalDialog::ShownOwner(taken.owner) : nullptr;
            m_showing = true;
            taken.show(owner);
            m_showing = false;
            if (!m_waiting.isEmpty())
                schedule();
            return;
        }
    }

    QList<Notice> m_waiting;
    bool m_showing = false;
    bool m_scheduled = false;
    int m_holds = 0;
};

} // namespace

namespace ModalDialog {

QWidget* ShownOwner(QWidget* wanted)
{
    return shownOwner(wanted, nullptr);
}

int RunModal(QDialog& dialog)
{
    // Once the system asked the program to end, no question or notice opens: the closing of the
    // open boxes is over, so one opening now (a job that finished during the unload) would hold
    // the end up until someone answered it. It counts as closed unanswered (ClosedUnanswered).
    if (TerminationSignals::Arrived())
        return QDialog::Rejected;
    QWidget* wanted = dialog.parentWidget();
    // A dialog made for a shown widget keeps it as its parent: its code may reach it there.
    if (!wanted || !wanted->isVisible()) {
        if (QWidget* owner = shownOwner(wanted, &dialog); owner != wanted)
            dialog.setParent(owner, dialog.windowFlags());
    }
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (owner && owner->isMinimized())
        owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    Q_ASSERT_X(!owner || owner->isVisible(), "ModalDialog::RunModal",
               "a modal dialog over a window not shown");
    // Once exec has shown it: a window manager places a new window it does not give the focus
    // below the focused one.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

bool ClosedUnanswered()
{
    // A dialog returns once the request's handler ran, before the request's own turn of the loop.
    return TerminationSignals::Arrived();
}

} // namespace ModalDialog

namespace Notices {

void WhenShown(QWidget* owner, std::function<void(QWidget*)> show)
{
    NoticeQueue::instance().add(owner, std::move(show));
}

bool Pending()
{
    return NoticeQueue::instance().pending();
}

Hold::Hold()
{
    NoticeQueue::instance().hold();
}

Hold::~Hold()
{
    NoticeQueue::instance().release();
}

} // namespace Notices
