#pragma once

#include <QString>

// What an RSS export and its channel dialog hand each other. The export sets the target file,
// the title to start with, empty channel texts and rssnOpen 2 before the dialog opens; the
// dialog leaves the channel head as typed, how the file is opened afterwards and whether it was
// confirmed. The tool panel keeps one for the run.
struct RssChannelHandover
{
    QString rssFilename;
    QString rssTitle;
    QString rssLink;
    QString rssDescr;
    // Empty when the channel has no image.
    QString rssImgUrl;
    QString rssImgTitle;
    QString rssImgLink;
    // After writing: 0 the file is not opened, 1 it opens as a rendered news feed, 2 as an XML
    // file in a browser window.
    int rssnOpen = 0;
    // True only when the dialog was confirmed with valid fields.
    bool rssbCreate = false;
};
