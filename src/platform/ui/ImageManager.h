#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures behind the icon ids of the command bars: icon id N is the file "N.png" of one
// folder (a resource folder in the program), or a picture added under N. Several windows' bars
// share one manager.
class ImageManager
{
public:
    explicit ImageManager(const QString& folder);

    bool contains(int iconId) const;
    // Puts a picture under an id, in place of the folder's (a downloaded icon, for example).
    void AddIcon(int iconId, const QPixmap& picture);

    // The picture of an id; a null icon for an id without one. Faded icons draw a disabled
    // control's picture washed out in its own colours instead of the style's grey. Every
    // control of an id shares one icon of each kind (the bars and menus hold hundreds of
    // controls over far fewer pictures), until AddIcon puts another picture under the id. A
    // folder's picture is read when its icon is first drawn.
    QIcon icon(int iconId, bool faded) const;

private:
    QString fileOf(int iconId) const;

    QString m_folder;
    QHash<int, QPixmap> m_added;
    mutable QHash<int, QIcon> m_icons;
    mutable QHash<int, QIcon> m_fadedIcons;
};
