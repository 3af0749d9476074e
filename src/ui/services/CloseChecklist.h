#pragma once

#include <QList>

class PageWindow;
class QWidget;

// The checklist in which the user picks the browser windows to close.
class CloseChecklist
{
public:
    virtual ~CloseChecklist() = default;

    // Shown modally over owner in a window-closing mode (4 all windows, 5 all but active,
    // 6 the windows pages opened) for the windows in the main window's order, in the visual
    // style (0-7); the windows whose rows stayed ticked when the user confirmed, none on Cancel.
    virtual QList<PageWindow*> ChooseWindowsToClose(QWidget* owner, int mode,
                                                    const QList<PageWindow*>& windows,
                                                    const PageWindow* active, int style) = 0;
};
