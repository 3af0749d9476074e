#pragma once

#include <QString>

// What the layout property dialog asks of the layout page: whether a name is taken, adding
// the open windows as a new layout, and renaming the selected layout.
class LayoutArchiveEditor
{
public:
    virtual ~LayoutArchiveEditor() = default;

    // True when no archived layout carries exactly this name.
    virtual bool IsLayoutNameUnused(const QString& name) const = 0;
    // Adds the open windows as a new layout after the selected one, its node expanded.
    virtual void AddLayoutToArchive(const QString& sLayoutName, const QString& sInfo, bool bExp) = 0;
    // Gives the selected layout the name and description.
    virtual void UpdateSelectedLayout(const QString& sName, const QString& sInfo) = 0;
};
