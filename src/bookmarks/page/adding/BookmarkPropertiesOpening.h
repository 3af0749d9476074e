#pragma once

class BookmarkPropertiesHost;
struct BookmarkPropertiesHandover;
class QWidget;
class PageWindow;
class ToolPanelState;

// Opens the bookmark properties dialog the one way both of its openers need, for a new
// bookmark or for the one selected in the tree: the hand-over takes the tool panel's prefill
// (title, address, feed mark), where a new bookmark goes and the bars of the given browser
// window (none without one); once the dialog has closed, the panel keeps what OK left of the
// prefill. The hand-over's other values (the prefill switch, the bookmark read for an edit)
// stay as the opener set them. False when the selected item yields no bookmark.
bool OpenBookmarkProperties(QWidget* owner, BookmarkPropertiesHandover& handover,
                            BookmarkPropertiesHost& host, ToolPanelState& state, bool newBookmark,
                            const PageWindow* window);
