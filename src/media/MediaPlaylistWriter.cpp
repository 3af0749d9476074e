#include "media/MediaPlaylistWriter.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/TextHelpers.h"
#include "media/MediaLibraryTree.h"
#include "media/MediaNodes.h"
#include "media/MediaTree.h"
#include "media/MediaUrls.h"
#include "platform/AtomicSave.h"

#include <pugixml.hpp>

#include <sstream>

namespace MediaPlaylistWriter {

namespace {

// The place (zero-based) of the "Url:" line among an expanded audio, video or picture item's
// lines: right after its "File type:" line; -1 for any other node.
int urlLineOf(int kind)
{
    return MediaLibraryTree::UrlLineOf(kind) - 1;
}

constexpr int kUrlLabelLength = 5; // "Url: "

// The address an item node carries; none for a child that is no audio, video or picture item.
// An item with neither a placeholder nor its full lines is an error.
QString itemUrl(const MediaTree& tree, int child)
{
    const int line = urlLineOf(MediaNodes::GetNodeKind(tree.Tag(child)));
    if (line < 0)
        return {};
    const std::vector<int>& lines = tree.Children(child);
    if (lines.size() == 1)
        return tree.Tag(lines.front());
    if (int(lines.size()) <= line)
        throw AppError(QStringLiteral("The item \"%1\" has no address.").arg(tree.Text(child)), 0);
    return tree.Text(lines[size_t(line)]).mid(kUrlLabelLength);
}

} // namespace

QStringList ItemUrls(const MediaTree& tree, int groupNode)
{
    QStringList urls;
    for (int child : tree.Children(groupNode)) {
        AppInit::RunLogged(QStringLiteral("MDIForm_WriteTreeNodeToWPL()"), [&] {
            const QString url = itemUrl(tree, child);
            if (!url.isEmpty() && MediaUrls::IsWMPUrl(url, false, true))
                urls << url;
        });
    }
    return urls;
}

QByteArray WplDocument(const QStringList& urls, const QString& title)
{
    pugi::xml_document document;
    document.append_child(pugi::node_pi).set_name("wpl");
    document.first_child().set_value("version='1.0'");
    pugi::xml_node smil = document.append_child("smil");
    pugi::xml_node head = smil.append_child("head");
    pugi::xml_node body = smil.append_child("body");
    pugi::xml_node meta = head.append_child("meta");
    meta.append_attribute("name").set_value("Generator");
    meta.append_attribute("content").set_value(AppInit::ProductDisplayName().toUtf8().constData());
    head.append_child("author");
    head.append_child("title").text().set(title.toUtf8().constData());
    pugi::xml_node seq = body.append_child("seq");
    for (const QString& url : urls)
        seq.append_child("media").append_attribute("src").set_value(url.toUtf8().constData());
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

bool WriteTreeNodeToWPL(const QString& sFile, const MediaTree& tree, int groupNode, const QString& sTitle,
                        QString* why)
{
    const QByteArray bytes = WplDocument(ItemUrls(tree, groupNode), sTitle);
    AtomicSave file(sFile);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (why)
        *why = file.errorString();
    return false;
}

} // namespace MediaPlaylistWriter
