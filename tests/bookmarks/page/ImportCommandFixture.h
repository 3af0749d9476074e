#pragma once

#include "../../ui/mainwindow/QuickFolderArchive.h"
#include "BookmarkPageFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/BookmarkFileExchange.h"

#include <QDir>
#include <QStringList>

// The bookmark page over an archive whose folder "Old" (id 1) is the quick and the start
// folder, with the start option on the start layout: the imports' commands run on it through
// the panel.
class ImportCommandFixture : public BookmarkPageFixture
{
protected:
    void SetUp() override
    {
        BookmarkPageFixture::SetUp();
        using namespace QuickFolderArchive;
        write(folder(1, "Old", item("o", "http://old.test/"), " quick=\"set\" start=\"set\""));
        prefer->setLoadOption(2);
        prefer->setGroup(QStringLiteral("Old"));
        prefer->setGroupFile(QStringLiteral("1"));
        preferExt->setQuickUrlFolder(QStringLiteral("1"));
        showPage();
    }

    BookmarkFileExchange& exchange()
    {
        return dynamic_cast<BookmarkFileExchange&>(wiring.services().bookmarkExchange());
    }
    static QString archivePath() { return AppInit::State().sBookmarkFile; }

    // The copies of replaced archives beside the archive, by name.
    static QStringList keptCopies()
    {
        return QDir(AppInit::State().sArchivFolder)
            .entryList({QStringLiteral("bookmarks.replaced-*")}, QDir::Files, QDir::Name);
    }
    // The file the last message names as the replaced archive's copy, after checking that the
    // message is the one that closes an import which replaced the archive; "" when it is not.
    QString keptFileShown() const
    {
        if (dialogs.shown().isEmpty())
            return {};
        const ScriptedDialogs::Shown& last = dialogs.shown().last();
        const QString opening =
            QStringLiteral("The bookmarks were imported. The archive they replaced was kept as \"");
        if (last.icon != QMessageBox::Information || last.title != "Message" ||
            !last.text.startsWith(opening) || !last.text.endsWith(QStringLiteral("\".")))
            return {};
        return last.text.mid(opening.size(), last.text.size() - opening.size() - 2);
    }

    // The reason the last message gives below "Bookmarks import failure !", after checking that
    // it is that box (information icon, title "Message"); "(no failure box)" when it is not.
    QString importFailureShown() const
    {
        const QString failure = QStringLiteral("Bookmarks import failure !\n\n");
        if (dialogs.shown().isEmpty())
            return QStringLiteral("(no failure box)");
        const ScriptedDialogs::Shown& last = dialogs.shown().last();
        if (last.icon != QMessageBox::Information || last.title != "Message" ||
            !last.text.startsWith(failure))
            return QStringLiteral("(no failure box)");
        return last.text.mid(failure.size());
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
