#include "bookmarks/adding/BookmarkPropertiesOpening.h"

#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"
#include "bookmarks/dialogs/frmBMProperty.h"
#include "ui/browser/frmBrowser.h"
#include "ui/toolpanel/ToolPanelState.h"

#include <QToolBar>

bool OpenBookmarkProperties(QWidget* owner, BookmarkPropertiesHandover& handover,
                            BookmarkPropertiesHost& host, ToolPanelState& state, bool newBookmark,
                            const frmBrowser* window)
{
    handover.bNewBkm = newBookmark;
    handover.BkTitel = state.BkTitel;
    handover.BkUrl = state.BkUrl;
    handover.BkIsFeed = state.BkIsFeed;
    handover.BkAddInto = state.BkAddInto;
    handover.activeWindow.reset();
    if (window)
        handover.activeWindow = ActiveWindowBars{window->CMDAdressbar->isVisibleTo(window),
                                                 window->CMDToolbar->isVisibleTo(window)};
    const bool shown = frmBMProperty::Show(owner, handover, host);
    // The dialog empties the prefill on OK.
    state.BkTitel = handover.BkTitel;
    state.BkUrl = handover.BkUrl;
    return shown;
}
