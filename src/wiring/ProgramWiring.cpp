#include "wiring/ProgramWiring.h"

#include "bookmarks/exchange/frmBookmList.h"
#include "ui/browser/frmBrowser.h"

ProgramWiring::ProgramWiring()
    : m_closeChecklist(*this),
      m_services(m_media, m_feeds, m_siteIcons, m_history, m_layouts, m_search, m_pageTools, m_dialogs,
                 m_closeChecklist, m_bookmarkExchange, m_toolPages)
{}

QList<frmBrowser*> ProgramWiring::WindowChecklist::ChooseWindowsToClose(QWidget* owner, int mode,
                                                                        const QList<frmBrowser*>& windows,
                                                                        const frmBrowser* active, int style)
{
    const MediaWindows& media = m_wiring.m_services.media();
    return frmBookmList::ChooseWindowsToClose(
        owner, mode, windows, active, style, [&media](const frmBrowser& window) {
            return media.IsPlayerWindow(&window) ? window.sVideoUrl : QString();
        });
}
