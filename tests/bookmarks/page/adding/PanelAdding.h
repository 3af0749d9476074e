#pragma once

#include "ArchiveTarget.h"
#include "TestFiles.h"
#include "bookmarks/page/adding/BookmarkAdding.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/plug/ToolPanelState.h"

#include <memory>

// The tool panel's state and the adding commands of its bookmark page, over an archive file in
// the test's HOME and a shown main window.
struct PanelAdding
{
    explicit PanelAdding(const QString& home)
        : file(home + QStringLiteral("/bookmarks.xml")),
          archive(loadHost, file, home + QStringLiteral("/vtbooksamples.html"))
    {}

    // Writes the archive's root content, shows it in the tree and selects the node of the key.
    void Start(MDIForm1& form, const QByteArray& body, const QString& selectedKey)
    {
        writeFile(file, QByteArray("<?xml version='1.0'?>\n<vtx>") + body + "</vtx>");
        archive.ReloadBookmarkTree(tree);
        tree.Select(tree.Nodes(selectedKey));
        target.owner = &form;
        state = std::make_unique<ToolPanelState>(form);
        adding = std::make_unique<BookmarkAdding>(form, *state, target);
    }

    // Before the main window goes.
    void Stop()
    {
        adding.reset();
        state.reset();
    }

    QString file;
    RecordingLoadHost loadHost;
    CBookmarkArchiv archive;
    BookmarkTree tree{QStringLiteral("Archive")};
    ArchiveTarget target{archive, tree};
    std::unique_ptr<ToolPanelState> state;
    std::unique_ptr<BookmarkAdding> adding;
};
