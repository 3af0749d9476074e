#pragma once

#include "PageSnapshot.h"

#include <functional>

class AbstractWebBrowserControl;
class QObject;
class QString;
class QVariant;

// Runs the program's scripts in a control's page: the snapshot after a load, and scripts that
// answer nothing. The engine must not lose a page while a script's answer is still to come (it
// corrupts the heap), so the runner counts the answers each control waits for, and a control
// whose holder lets it go while answers are pending is kept, hidden and detached, until the last
// one has arrived.
class PageSnapshotRunner
{
public:
    using Callback = std::function<void(const PageSnapshot&)>;
    using Answer = std::function<void(const QVariant&)>;

    // Takes a snapshot of the control's page in the program's own script world. The callback
    // runs later from the event loop, and only while context lives. A control without an
    // engine page (a test's fake) answers an invalid snapshot.
    static void take(AbstractWebBrowserControl* control, QObject* context, Callback callback);
    // Runs a script (see PageScript) in the program's script world and hands its value to the
    // callback, later and only while context lives. A control without an engine page answers an
    // invalid value.
    static void query(AbstractWebBrowserControl* control, const QString& script, QObject* context,
                      Answer answer);
    // Runs a script that answers nothing in the program's script world.
    static void run(AbstractWebBrowserControl* control, const QString& script);
    // Answers the control still waits for.
    static int pending(const AbstractWebBrowserControl* control);
    // Called by the control's holder before it deletes the control. With no answer pending this
    // does nothing and returns false; otherwise the control is stopped, muted, hidden and taken
    // from its parent, deleted once its last answer has arrived, and true is returned.
    static bool retire(AbstractWebBrowserControl* control);
};
