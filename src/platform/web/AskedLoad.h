#pragma once

#include <QUrl>

// The load the program asked for (Navigate), followed through the engine's reports of starts and
// ends, to tell when an end the engine reports for it is amiss.
//
// Qt WebEngine 6.4 keeps one record of the load under way. A navigation of the page's that the
// control refused ends in the engine a little after the refusal; when the program has asked for
// an address meanwhile, that end may be reported as the end of the program's load: as aborted
// before its start was reported, or (a second, late end) as failed with no error at all. The
// program's load goes on and commits, but the engine reports neither its start nor its end
// again, so the window would keep the address before. Such a load's end is to be awaited from
// its document, once. Every real end carries a verdict: a network error, an HTTP status, or an
// abort (a stop, an answer with no content, a download), and an abort is taken as the refused
// load's only while that load has not been heard to end.
class AskedLoad
{
public:
    // How the engine says a load ended.
    enum class End
    {
        Succeeded,
        Aborted,
        Failed,
        FailedWithoutVerdict
    };

    // The program asks for the address, at this time (milliseconds since the epoch); Forget: it
    // stops, or takes another way (Back, Forward, a reload), or the load's end was found, so no
    // end is judged for the address any more.
    void Ask(const QUrl& address, qint64 askedAtMs);
    void Forget();
    // The control refused a navigation of the page's main frame: the next end the engine
    // reports is the refused load's, under whatever address its record holds by then.
    void PageNavigationRefused() { m_refusedLoadUnended = true; }
    void Started(const QUrl& url);
    // True when the end is the asked load's, reported amiss: its end is to be awaited, and no
    // other end of it is judged so a second time.
    bool EndsAmiss(const QUrl& url, End end);

    const QUrl& Address() const { return m_address; }
    qint64 AskedAtMs() const { return m_askedAtMs; }

private:
    QUrl m_address; // the asked address, until its end or another's start
    qint64 m_askedAtMs = 0;
    bool m_startHeard = false;         // the engine has reported the asked load's start
    bool m_judgedAmiss = false;        // an end of the asked load was judged amiss already
    bool m_refusedLoadUnended = false; // a refused navigation's end has not been reported yet
};
