#include "bookmarks/page/adding/BookmarkPropertiesOpening.h"

#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"
#include "bookmarks/dialogs/frmBMProperty.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/PageWindow.h"

bool OpenBookmarkProperties(QWidget* owner, BookmarkPropertiesHandover& handover,
                            BookmarkPropertiesHost& host, ToolPanelState& state, bool newBookmark,
                            const PageWindow* window)
{
    handover.bNewBkm = newBookmark;
    handover.BkTitel = state.BkTitel;
    handover.BkUrl = state.BkUrl;
    handover.BkIsFeed = state.BkIsFeed;
    handover.BkAddInto = state.BkAddInto;
    handover.activeWindow.reset();
    if (window)
        handover.activeWindow = ActiveWindowBars{window->AdressbarShown(), window->ToolbarShown()};
    const bool shown = frmBMProperty::Show(owner, handover, host);
    // The dialog empties the prefill on OK.
    state.BkTitel = handover.BkTitel;
    state.BkUrl = handover.BkUrl;
    return shown;
}
