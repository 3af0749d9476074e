#pragma once

#include <QElapsedTimer>
#include <QString>

// What each of the media page's trees asks of the page and the panel around it.
class MediaPageSite
{
public:
    virtual ~MediaPageSite() = default;
    virtual void SetCommandEnabled(int id, bool enabled) = 0;
    virtual void SetWaitPointer(bool wait) = 0;
    // The main window's default status pane.
    virtual void SetStatusbarText(const QString& text) = 0;
    // Lets the event loop run: pending input, paints, a close of the main window.
    virtual void YieldToEvents() = 0;
};

// The rhythm of the page's loaders: a loop lets the event loop run when 20 ms passed since its
// last yield, so the panel and the main window answer while thousands of items load, and stops
// at its next item once the program closes.
class MediaLoadPacer
{
public:
    static constexpr int kYieldIntervalMs = 20;

    explicit MediaLoadPacer(MediaPageSite& site) : m_site(site) {}

    // A loop starts: its first yield is due 20 ms on.
    void Start() { m_sinceYield.start(); }
    // Yields when it is due.
    void YieldIfDue()
    {
        if (m_sinceYield.elapsed() < kYieldIntervalMs)
            return;
        m_site.YieldToEvents();
        m_sinceYield.restart();
    }
    // The main window started closing: every loader stops.
    static bool ProgramClosing();

private:
    MediaPageSite& m_site;
    QElapsedTimer m_sinceYield;
};
