#pragma once

#include <pugixml.hpp>

class CBookmarkArchiv;

// A folder, item or the root of an archive that a command holds while events run (a question
// box, a dialog, a label edit). Ids are no way to hold it: the archive renumbers every id when
// it reads its file again after another instance saved. The archive keeps a followed node on
// the element that is the same folder or item in the new document, and empties it when that
// element went (removed, or no longer in the file as it was).
class FollowedNode
{
public:
    FollowedNode(CBookmarkArchiv& archive, const pugi::xml_node& element);
    ~FollowedNode();
    FollowedNode(const FollowedNode&) = delete;
    FollowedNode& operator=(const FollowedNode&) = delete;

    // The element; none once it is gone from the archive.
    pugi::xml_node Element() const { return m_element; }

private:
    friend class CBookmarkArchiv;

    CBookmarkArchiv* m_archive;
    pugi::xml_node m_element;
};
