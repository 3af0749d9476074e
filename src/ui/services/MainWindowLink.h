#pragma once

#include <QSet>
#include <QString>

#include <type_traits>
#include <utility>

class MainWindow;

// The one late-bound link from the services to the main window. The program's wiring makes
// the services before the main window exists, so a service takes this link by constructor and
// asks it for the main window each time it is called. The main window attaches itself when it
// is made and detaches before it goes. A call while none is attached (the start-up before the
// window is made, the unload after it went) does nothing and gives the call's "no" answer; it
// is logged once per caller until a main window attaches again.
class MainWindowLink
{
public:
    MainWindowLink() = default;
    MainWindowLink(const MainWindowLink&) = delete;
    MainWindowLink& operator=(const MainWindowLink&) = delete;

    void Attach(MainWindow& window);
    // Only the window attached detaches: a window going while another is attached leaves it.
    void Detach(const MainWindow& window);
    bool IsAttached() const { return m_window != nullptr; }

    // The main window attached, or none (logging the caller's first such call).
    MainWindow* Window(const QString& caller);

    // Runs call on the main window; without one, nothing runs.
    template <typename Call> void Do(const QString& caller, Call&& call)
    {
        if (MainWindow* window = Window(caller))
            std::forward<Call>(call)(*window);
    }
    // The answer of call on the main window; without one, the "no" answer.
    template <typename Call>
    std::invoke_result_t<Call, MainWindow&> Ask(const QString& caller,
                                                std::invoke_result_t<Call, MainWindow&> no, Call&& call)
    {
        if (MainWindow* window = Window(caller))
            return std::forward<Call>(call)(*window);
        return no;
    }

private:
    MainWindow* m_window = nullptr;
    QSet<QString> m_loggedCallers;
};
