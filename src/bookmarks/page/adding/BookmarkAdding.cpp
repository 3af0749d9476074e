/*
 * Turns the panel's adding commands into the properties dialog for one bookmark or the URL
 * checklist for several. The data travels through the shared ToolPanelState, which must be filled
 * before either opens: title and address for the dialog, the URL list and its mode for the
 * checklist. What the user confirms reaches the tree and the archive through the target.
 * Collecting links is asynchronous: the command returns at once and LinksAnswered carries on when
 * the page has answered.
 */
#include "bookmarks/page/adding/BookmarkAdding.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/exchange/UrlListHandover.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "bookmarks/page/adding/BookmarkAddingTarget.h"
#include "bookmarks/page/adding/BookmarkPropertiesOpening.h"
#include "bookmarks/page/adding/PageLinks.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VisualThemes.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/PageWindow.h"

#include <QPointer>

BookmarkAdding::BookmarkAdding(ToolPanelHost& host, ToolPanelState& state, BookmarkAddingTarget& target,
                               QObject* parent)
    : QObject(parent), m_host(host), m_state(state), m_target(target)
{}

bool BookmarkAdding::Execute(int id)
{
    // The Append and Add ids of a pair run the same method; the choice between next to and into
    // the selected node is read from BkAddInto instead.
    switch (id) {
    case ToolCommand::AppendBookmark:
    case ToolCommand::AddBookmark:
        NewBookmark();
        return true;
    case ToolCommand::AppendFromFrontWindow:
    case ToolCommand::AddFromFrontWindow:
        AddBookmarkFromFrontWindow();
        return true;
    case ToolCommand::AppendFromAllWindows:
    case ToolCommand::AddFromAllWindows:
        AddBookmarksFromAllWindows();
        return true;
    case ToolCommand::AppendLinksOfDocument:
    case ToolCommand::AddLinksOfDocument:
        mn_HinzuvonURLList_Click();
        return true;
    default:
        return false;
    }
}

void BookmarkAdding::NewBookmark()
{
    if (!m_target.Tree().SelectedItem().isValid())
        return;
    // Only AddBookmarkFromFrontWindow sets the flag, having filled both fields itself; otherwise
    // values from an earlier bookmark would show up in the empty dialog.
    if (!m_properties.bNewBkmFrom) {
        m_state.BkTitel.clear();
        m_state.BkUrl.clear();
    }
    OpenBookmarkProperties(m_target.DialogOwner(), m_properties, m_target, m_state, true, m_host.FrontPage());
}

void BookmarkAdding::AddBookmarkFromFrontWindow()
{
    const PageWindow* window = m_host.PageWindows().isEmpty() ? nullptr : m_host.FrontPage();
    if (!window)
        return;
    m_state.BkTitel = window->FormCaption();
    m_state.BkIsFeed = !window->FeedAddress().isEmpty();
    m_state.BkUrl = window->BookmarkAddress();
    // The flag holds only while NewBookmark runs; left set, the next typed bookmark would open
    // with this window's title and address.
    m_properties.bNewBkmFrom = true;
    NewBookmark();
    m_properties.bNewBkmFrom = false;
}

void BookmarkAdding::AddBookmarksFromAllWindows()
{
    const qsizetype windows = m_host.PageWindows().size();
    if (windows == 1) {
        AddBookmarkFromFrontWindow();
    } else if (windows > 1) {
        // Mode 0 lists the open windows, mode 1 the links gathered in URLList. With no window open
        // neither branch runs.
        m_state.nUrlListCommand = 0;
        ShowBookmarkList();
    }
}

void BookmarkAdding::ShowBookmarkList()
{
    m_host.SetStarterWindow(2);
    UrlListHandover handover;
    handover.nStarterWindow = 2;
    handover.nUrlListCommand = m_state.nUrlListCommand;
    handover.nVisualStyle = VisualThemes::nVisualStyle();
    handover.Browser = m_host.PageWindows();
    handover.ActiveForm = m_host.FrontPage();
    // A pointer to the panel's own list, not a copy, so the state must outlive the handover's use;
    // the same holds for this object, which the callbacks below capture.
    handover.URLList = &m_state.URLList;
    handover.BkAddInto = m_state.BkAddInto;
    handover.AddBkmToArchive = [this](const Bookmark& bookmark, bool bInto, bool bNoSave) {
        m_target.AddBkmToArchive(bookmark, bInto, bNoSave);
    };
    handover.RefreshBookmarkTree = [this] { m_target.RepaintTree(); };
    handover.SaveArchive = [this] { m_target.SaveArchive(); };
    frmBookmList::Show(m_target.DialogOwner(), handover);
}

void BookmarkAdding::mn_HinzuvonURLList_Click()
{
    if (m_collecting)
        return;
    PageWindow* window = m_host.PageWindows().isEmpty() ? nullptr : m_host.FrontPage();
    // A folder listing is no document of links.
    if (!window || window->IsFolder())
        return;
    // Set before the query: if the answer came at once, setting it afterwards would leave it on
    // and block later collections.
    m_collecting = true;
    // Taken now because the setting may change before the page answers; LinksAnswered puts it back
    // into the state.
    const bool addInto = m_state.BkAddInto;
    QPointer<QObject> collectedWindow(window->WindowObject());
    window->QueryPageLinks(this, [this, collectedWindow, addInto](const QVariant& answer) {
        // Cleared before the window is checked, so a window closed in the meantime drops its
        // answer without blocking the next collection.
        m_collecting = false;
        if (collectedWindow)
            LinksAnswered(PageLinks::FromScriptAnswer(answer), addInto);
    });
}

// NotHtml ends silently and Links ends in the checklist; Denied and Failed only build a text and
// share the message at the end.
void BookmarkAdding::LinksAnswered(const PageLinks& links, bool addInto)
{
    QString error;
    switch (links.outcome) {
    case PageLinks::Outcome::NotHtml:
        return;
    case PageLinks::Outcome::Denied:
        error = AppInit::UIText(1137) + QStringLiteral("\r\n") + AppInit::UIText(1138);
        break;
    // A description "Type mismatch" with number 13 reads "Type mismatch [13] -
    // mn_HinzuvonURLList_Click()".
    case PageLinks::Outcome::Failed:
        error = links.errorDescription + QStringLiteral(" [") + links.errorNumber +
                QStringLiteral("] - mn_HinzuvonURLList_Click()");
        break;
    case PageLinks::Outcome::Links:
        links.FillUrlList(m_state.URLList);
        // A page without links opens nothing and leaves the mode and BkAddInto untouched.
        // Otherwise both must be set before ShowBookmarkList, which copies them into the handover.
        if (m_state.URLList.Count() > 0) {
            m_state.nUrlListCommand = 1;
            m_state.BkAddInto = addInto;
            ShowBookmarkList();
        }
        return;
    }
    // The outcomes that returned above never take the lock; those that get here release it after
    // the message.
    AppInit::LockExternalInput(true);
    ShowMessage(m_target.DialogOwner(), QMessageBox::Warning, AppInit::UIText(1114), error);
    AppInit::LockExternalInput(false);
}
