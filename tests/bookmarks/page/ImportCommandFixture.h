#pragma once

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "../../ui/mainwindow/QuickFolderArchive.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/exchange/BookmarkFileExchange.h"
#include "bookmarks/page/BookmarkPage.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QStringList>

// The bookmark page of the program's main window over an archive whose folder "Old" (id 1) is
// the quick and the start folder, with the start option on the start layout: the imports'
// commands run on it through the panel.
class ImportCommandFixture : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        using namespace QuickFolderArchive;
        write(folder(1, "Old", item("o", "http://old.test/"), " quick=\"set\" start=\"set\""));
        prefer->setLoadOption(2);
        prefer->setGroup(QStringLiteral("Old"));
        prefer->setGroupFile(QStringLiteral("1"));
        preferExt->setQuickUrlFolder(QStringLiteral("1"));
        makeForm();
        form->Docking().ShowBookmarkTool();
        ASSERT_NE(page(), nullptr);
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    BookmarkPage* page() const { return dynamic_cast<BookmarkPage*>(panel()->Page(0)); }
    BookmarkTree& tree() const { return page()->Tree(); }
    BookmarkFileExchange& exchange()
    {
        return dynamic_cast<BookmarkFileExchange&>(wiring.services().bookmarkExchange());
    }
    // The titles of the node's children in the tree (the root's when none is given).
    QStringList titlesBelow(const QModelIndex& node = {}) const
    {
        const QModelIndex parent = node.isValid() ? node : tree().Root();
        QStringList titles;
        for (int row = 0; row < tree().Model().rowCount(parent); ++row)
            titles << tree().Text(tree().Model().index(row, 0, parent));
        return titles;
    }
    QStringList topTitles() const { return titlesBelow(); }
    static QString archivePath() { return AppInit::State().sBookmarkFile; }
    bool panelFocused() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == panel() || panel()->isAncestorOf(focus));
    }

    // The folder settings as both stores hold them on disk: quick folder, start option, start
    // folder's path and id.
    static QStringList savedFolderSettings()
    {
        Prefer savedPrefer;
        savedPrefer.LoadPref();
        PreferExt savedExt(savedPrefer);
        savedExt.LoadPrefExt();
        return {savedExt.QuickUrlFolder(), QString::number(savedPrefer.LoadOption()),
                savedPrefer.Group().trimmed(), savedPrefer.GroupFile().trimmed()};
    }
    // The settings of SetUp, as the stores hold them in memory.
    QStringList folderSettingsInMemory() const
    {
        return {preferExt->QuickUrlFolder(), QString::number(prefer->LoadOption()), prefer->Group().trimmed(),
                prefer->GroupFile().trimmed()};
    }
};
