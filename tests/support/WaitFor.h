#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <source_location>
#include <string>

// The shared limit of a wait: starting the web engine and loading a page can take long on a
// loaded machine. Limits are generous on purpose: a busy machine is slow, and a test never
// measures time with them.
constexpr int kWaitMs = 60000;

// Every limit a test waits with, in milliseconds: the one given (the shared limit unless told)
// times the factor in the environment variable VANTREL_TEST_WAIT_FACTOR (a number above 0; 1
// when unset or not a number), so that a machine known to be busy stretches every wait at once.
// A wait that runs out its generous limit mostly shows a behaviour that is missing, and a case
// table whose behaviour is missing runs out in every row: the waits of one case that run out
// share a budget, a quarter of the limit ctest gives the program. Once it is spent, a limit is
// what is left of it, though never below a tenth of the shared limit, so that the case
// reports every row in time. Each case starts with the whole budget: a case that ran out its
// waits on a busy machine leaves the cases after it their full limits.
// Each limit taken is noted with the line that took it, so that a program past its own limit can
// say what its case was waiting for (waitInWords).
int waitLimit(int limitMs = kWaitMs, std::source_location where = std::source_location::current());

// Gives the case that starts the whole budget of waits that run out, and forgets the waits of the
// case before; the test main calls it as each case starts.
void startCaseWaitBudget();

// The limit ctest gives the test program, stretched as the build stretches it, in milliseconds.
qint64 ctestLimitMs();

// The limit the test program keeps to itself, counted from its start: a minute short of ctest's,
// stretched by the factor, so that the program, not ctest, is the one to end a run that went on
// too long and can say which case was running and what it waited for; ctest's limit stays the
// last resort.
qint64 programLimitMs();

// What the running case is waiting for, for a program past its own limit: the line of the wait
// under way (waitFor) with how long it has waited of its limit, else the line that last took a
// limit (a signal, a process or a socket waiting with it) and how long ago. Safe to call from
// any thread.
std::string waitInWords();

// Runs the event loop (deferred deletions included) until the condition holds or the limit
// (stretched by waitLimit) has passed; the result is the answer that ended the wait, as the
// condition is not asked again. A helper that waits for its caller passes the caller's line on.
bool waitFor(const std::function<bool()>& condition, int limitMs = kWaitMs,
             std::source_location where = std::source_location::current());

// Lets pending events and deferred deletions run a few times.
void settle();

// Answers the next modal dialog of this type once, as soon as it is the active modal widget. A
// modal dialog runs its own event loop, so a timer polling in that loop gives the answer; the
// timer goes with the context object, so an answer for a dialog that never showed cannot reach
// a later one.
template <typename Dialog> void answerWhenShown(QObject* context, std::function<void(Dialog&)> answer)
{
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            answer(*dialog);
            poll->deleteLater();
        }
    });
    poll->start();
}
