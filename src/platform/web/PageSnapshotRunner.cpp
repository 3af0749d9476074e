#include "PageSnapshotRunner.h"

#include "WebBrowserControl.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWebEnginePage>

namespace {

QHash<const AbstractWebBrowserControl*, int>& pendingAnswers()
{
    static QHash<const AbstractWebBrowserControl*, int> counts;
    return counts;
}

QSet<const AbstractWebBrowserControl*>& retiredControls()
{
    static QSet<const AbstractWebBrowserControl*> retired;
    return retired;
}

void answerArrived(AbstractWebBrowserControl* control)
{
    auto& counts = pendingAnswers();
    if (--counts[control] > 0)
        return;
    counts.remove(control);
    // The engine is still inside its answer: the page goes from the event loop.
    if (retiredControls().remove(control))
        control->deleteLater();
}

} // namespace

void PageSnapshotRunner::take(AbstractWebBrowserControl* control, QObject* context, Callback callback)
{
    query(control, PageSnapshot::script(), context,
          [callback](const QVariant& result) { callback(PageSnapshot::fromScriptResult(result)); });
}

void PageSnapshotRunner::query(AbstractWebBrowserControl* control, const QString& script, QObject* context,
                               Answer answer)
{
    ++pendingAnswers()[control];
    QPointer<QObject> receiver(context);
    control->RunScript(script, [control, receiver, answer](const QVariant& result) {
        // The control lives until this answer is counted: see retire.
        answerArrived(control);
        if (receiver)
            answer(result);
    });
}

void PageSnapshotRunner::run(AbstractWebBrowserControl* control, const QString& script)
{
    control->RunScript(script, {});
}

int PageSnapshotRunner::pending(const AbstractWebBrowserControl* control)
{
    return pendingAnswers().value(control, 0);
}

bool PageSnapshotRunner::retire(AbstractWebBrowserControl* control)
{
    if (!control || pending(control) == 0)
        return false;
    retiredControls().insert(control);
    control->Stop();
    if (auto* web = qobject_cast<WebBrowserControl*>(control))
        web->page()->setAudioMuted(true);
    control->hide();
    control->setParent(nullptr);
    return true;
}
