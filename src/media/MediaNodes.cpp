/*
 * Writes and reads the text tags that tell what a tree node is. The last two characters hold the
 * kind and what stands before them the index, so the writer and both readers must keep to the same
 * two-character split.
 */
#include "media/MediaNodes.h"

#include "app/ErrorLog.h"

namespace MediaNodes {

namespace {

// A tag's part read as a number; -1, logged under the tag, when it is none.
int mediaTagNumber(const QString& text, const QString& tag, const char* reader)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    AppInit::LogError(QStringLiteral("The node tag \"%1\" holds no number").arg(tag), 13,
                      QString::fromLatin1(reader));
    return -1;
}

} // namespace

QString ItemTag(int index, int kind)
{
    // The "0" pads the kind to two characters, so this works only for kinds 0 to 9: index 17 and
    // kind 9 give "1709".
    return QString::number(index) + '0' + QString::number(kind);
}

int GetNodeKind(const QString& tag)
{
    return mediaTagNumber(tag.right(2), tag, "frmTools_GetNodeKind()");
}

int GetNodeIndex(const QString& tag)
{
    // Tags such as "03" or "22" hold a kind alone, so they give -1 without a log entry.
    if (tag.size() < 3)
        return -1;
    return mediaTagNumber(tag.left(tag.size() - 2), tag, "frmTools_GetNodeIndex()");
}

int GetMediaNodeType(const QString& mediaType)
{
    if (mediaType == QLatin1String("audio"))
        return mntAudioIt;
    if (mediaType == QLatin1String("video"))
        return mntVideoIt;
    if (mediaType == QLatin1String("playlist"))
        return mntPlaylistIt;
    if (mediaType == QLatin1String("photo"))
        return mntPhotoIt;
    return mntNotDefined;
}

bool IsItemKind(int kind)
{
    return kind == mntAudioIt || kind == mntVideoIt || kind == mntPlaylistIt || kind == mntNotDefined ||
           kind == mntPhotoIt;
}

} // namespace MediaNodes
