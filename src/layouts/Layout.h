#pragma once

#include "layouts/LayoutItem.h"
#include "platform/XmlDocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

// One window as a layout file holds it. The two texts are always full: a shorter text is
// padded with blanks, a longer one cut.
struct LayoutFileWindow
{
    static constexpr int kUrlWidth = 1024;
    static constexpr int kCaptionWidth = 516;

    LayoutFileWindow();

    qint16 nr = 0;
    // Geometry in twips.
    qint16 left = 0;
    qint16 top = 0;
    qint16 width = 0;
    qint16 height = 0;
    bool toolb = false;
    bool addressb = false;
    // 0 normal, 1 minimised, 2 maximised.
    qint16 windowstate = 0;

    const QString& url() const { return m_url; }
    const QString& caption() const { return m_caption; }
    void setUrl(const QString& url) { m_url = Full(url, kUrlWidth); }
    void setCaption(const QString& caption) { m_caption = Full(caption, kCaptionWidth); }

    static QString Full(const QString& text, int width);
    // The window as an archived layout holds it, geometry held to 16 bits.
    static LayoutFileWindow Of(const FensterInfo& window);

private:
    QString m_url;
    QString m_caption;
};

// Where the reader opens the windows of a layout file: the main window's side.
class LayoutWindowOpener
{
public:
    virtual ~LayoutWindowOpener() = default;

    // While set, a window made with none active opens in the normal state.
    virtual void SetNormalWinState(bool normal) = 0;
    // Opens one window of a layout. sTit only tells whether it is a feed window; bNoPlay keeps a
    // media window from starting.
    virtual void OpenLayoutItem(const QString& sUrl, bool bAdress, bool bToolb, qint16 nLeft, qint16 nTop,
                                qint16 nWidth, qint16 nHeight, qint16 nState, const QString& sTit,
                                bool bNoPlay) = 0;
};

// A window layout file (*.vtlt): the open windows with their addresses, captions, geometry,
// states and bars, as an XML document with the root "vtxlayout". One Layout serves one save or
// one load.
class Layout
{
public:
    // What a read or a load ended with: nothing wrong, a document that is no layout file, or
    // another failure with its description, which names the file.
    struct LoadResult
    {
        enum Kind
        {
            Loaded,
            WrongRoot,
            Failed
        };
        Kind kind = Loaded;
        QString description;
    };

    // Writes the windows, in order, as the layout file sDatei (replacing it). Empty on success,
    // else the reason, which is logged as "Layout.SaveLayout()".
    QString SaveLayout(const QString& sDatei, const QList<LayoutFileWindow>& windows);
    // Reads the whole layout file and checks every window of it; opens nothing. A failure is
    // logged as "Layout.LoadLayout()". So a file that cannot be read is refused before any window
    // is closed for it or opened from it.
    LoadResult ReadLayout(const QString& sDatei);
    // Opens the windows of the file ReadLayout read whole, through the opener, one after the
    // other. A relative address written as a path or naming something beside the file opens as
    // read against the file's own address, any other as written, which the window reads as a
    // typed address (AppInit::ResolvedHandWrittenAddress).
    void OpenLayoutWindows(LayoutWindowOpener& opener) const;
    // The addresses OpenLayoutWindows gives the opener, one a window in order; none of a file
    // ReadLayout did not read whole.
    QStringList WindowAddresses() const;
    // Both: the windows of a file read whole, none of a file that fails.
    LoadResult LoadLayout(const QString& sDatei, LayoutWindowOpener& opener);
    // Appends one window element to the layout element.
    static void AddLayoutToDoc(const LayoutFileWindow& window, pugi::xml_node layout);

private:
    // Each window element of the layout read, in order, with its number from 1.
    template <typename Visit> void ForEachWindowElement(Visit visit) const;
    // The address a window of the layout read opens at: one written relative read against the
    // file.
    QString AddressOf(const LayoutFileWindow& window) const;

    XmlDocument m_document;
    // Of the layout read: the file's own address and the layout's state.
    QUrl m_file;
    qint32 m_state = 0;
    bool m_read = false;
};
