/*
 * Binds the program's services into one set and gives each tool panel tab its page maker. The set
 * is the last member declared, so everything passed to it is already built.
 */
#include "wiring/ProgramWiring.h"

#include "bookmarks/exchange/frmBookmList.h"

ProgramWiring::ProgramWiring()
    : m_services(m_media, m_feeds, m_siteIcons, m_history, m_layouts, m_search, m_pageTools, m_dialogs,
                 m_closeChecklist, m_bookmarkExchange, m_toolPages, m_mainWindow, m_networkMounts)
{
    // The numbers are tab positions and must match those the panel's commands use, such as 0 for
    // bookmarks and 3 for search.
    m_toolPages.Install(0, m_bookmarkPage);
    m_toolPages.Install(1, m_layoutPage);
    m_toolPages.Install(2, m_historyPage);
    m_toolPages.Install(3, m_searchPage);
    m_toolPages.Install(4, m_linkLibraryPage);
    m_toolPages.Install(5, m_mediaLibraryPage);
}

QList<PageWindow*> ProgramWiring::WindowChecklist::ChooseWindowsToClose(QWidget* owner, int mode,
                                                                        const QList<PageWindow*>& windows,
                                                                        const PageWindow* active, int style)
{
    return frmBookmList::ChooseWindowsToClose(owner, mode, windows, active, style);
}
