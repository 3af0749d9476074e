#include "PageSnapshotRunner.h"

#include "WebBrowserControl.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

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
    auto* web = qobject_cast<WebBrowserControl*>(control);
    if (!web || !web->page()) {
        QTimer::singleShot(0, context, [answer] { answer(QVariant()); });
        return;
    }
    ++pendingAnswers()[web];
    QPointer<QObject> receiver(context);
    web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                               [web, receiver, answer](const QVariant& result) {
                                   // The control lives until this answer is counted: see retire.
                                   answerArrived(web);
                                   if (receiver)
                                       answer(result);
                               });
}

void PageSnapshotRunner::run(AbstractWebBrowserControl* control, const QString& script)
{
    auto* web = qobject_cast<WebBrowserControl*>(control);
    if (web && web->page())
        web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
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
