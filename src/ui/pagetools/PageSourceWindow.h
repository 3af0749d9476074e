#pragma once

#include <QPlainTextEdit>

// A page's source shown by the program itself, read-only, in a window of its own: for a desktop
// without a text viewer that runs without a terminal. Its owner's child, it closes with it and
// goes when closed.
class PageSourceWindow : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The file's text in the encoding its page declares (UTF-8 when it declares none), captioned
    // with the page's address.
    PageSourceWindow(const QString& filePath, const QString& address, QWidget* owner);

    // Opens the window on the file, centred on the window the page was shown in (kept on its
    // screen; on the owner without one), and brings it to the front.
    static PageSourceWindow* Show(const QString& filePath, const QString& address, QWidget* owner,
                                  const QWidget* pageWindow);
};
