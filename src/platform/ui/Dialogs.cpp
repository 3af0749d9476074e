#include "platform/ui/Dialogs.h"
#include "platform/ui/PlainText.h"

#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowTitle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString s_lastOpenFolder;

// The name filters of a filter in the common dialog's form; none leaves every file offered.
QStringList setFilters(QFileDialog& dialog, const QString& filter)
{
    const QStringList filters = Dialogs::NameFilters(filter);
    if (filters.isEmpty())
        return filters;
    // The descriptions already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    return filters;
}

// The save dialog adds the chosen filter's extension to a name typed without one before it
// asks about an existing file of that name.
class SaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        setDefaultSuffix(extension());
        QFileDialog::accept();
    }

    // The chosen filter's extension.
    QString extension() const
    {
        // With the details hidden the dialog names the chosen filter by its description alone.
        const QString shown = selectedNameFilter();
        for (const QString& nameFilter : nameFilters()) {
            if (nameFilter == shown || nameFilter.left(nameFilter.lastIndexOf(QStringLiteral(" ("))) == shown)
                return Dialogs::FilterExtension(nameFilter);
        }
        return {};
    }
};

// Sees whether a box was closed by the program rather than by its user: the user's close comes
// from the window system, by its close button or a key of the window manager, or is a press of the
// box's own buttons or keys, which close it without a close event; a close the program asks for
// (the end of the program, the toolkit closing every window) is no answer.
class ClosedByTheProgram : public QObject
{
public:
    explicit ClosedByTheProgram(QWidget& box) { box.installEventFilter(this); }

    bool closed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !event->spontaneous())
            m_closed = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_closed = false;
};

QString chosen(QFileDialog& dialog)
{
    if (ModalDialog::RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

class QtDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, title, text, buttons, parent);
        // Messages are plain text: a path, a reason or a field named "<link>" is shown as written,
        // never taken for markup.
        box.setTextFormat(Qt::PlainText);
        WindowTitle::KeepTitleWhole(box);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        const ClosedByTheProgram closing(box);
        const auto answer = static_cast<QMessageBox::StandardButton>(ModalDialog::RunModal(box));
        return closing.closed() ? QMessageBox::NoButton : answer;
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         int filterIndex) override
    {
        QFileDialog dialog(parent, title, StartFolder(folder));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        const QStringList filters = setFilters(dialog, filter);
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(filterIndex - 1));
        return chosen(dialog);
    }

    bool print(QWidget* parent, QPrinter* printer) override
    {
        QPrintDialog dialog(printer, parent);
        return ModalDialog::RunModal(dialog) == QDialog::Accepted;
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                         Overwrite overwrite) override
    {
        // Given a file's path, the dialog opens in its folder with the name proposed.
        SaveFileDialog dialog(parent, title, StartPath(path));
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::Silently);
        setFilters(dialog, filter);
        const QString file = chosen(dialog);
        // A desktop's own dialog may not add it.
        const QString extension = dialog.extension();
        if (file.isEmpty() || extension.isEmpty() || QFileInfo(file).fileName().contains(u'.'))
            return file;
        return file + u'.' + extension;
    }

    QString folderName(QWidget* parent, const QString& title, const QString& folder) override
    {
        QFileDialog dialog(parent, title, StartFolder(folder));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return chosen(dialog);
    }

    bool logIn(QWidget* parent, const QString& title, const QString& text, QString& user,
               QString& password) override
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setMinimumWidth(WindowTitle::WholeTitleWidth(title));
        auto* form = new QFormLayout(&dialog);
        // The text names the server's own words for what it protects.
        auto* message = PlainText::Label(new QLabel(text, &dialog));
        message->setWordWrap(true);
        form->addRow(message);
        auto* userEdit = new QLineEdit(user, &dialog);
        auto* passwordEdit = new QLineEdit(&dialog);
        passwordEdit->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("&User name:"), userEdit);
        form->addRow(QStringLiteral("&Password:"), passwordEdit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        if (!user.isEmpty())
            passwordEdit->setFocus();
        if (ModalDialog::RunModal(dialog) != QDialog::Accepted)
            return false;
        user = userEdit->text();
        password = passwordEdit->text();
        return true;
    }
};

std::unique_ptr<Dialogs>& installed()
{
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>();
    return dialogs;
}

} // namespace

QStringList Dialogs::NameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        const QStringList listed = parts.at(i + 1).split(';', Qt::SkipEmptyParts);
        for (const QString& pattern : listed) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        if (patterns.isEmpty())
            continue;
        result << parts.at(i).trimmed() + " (" + patterns.join(' ') + ')';
    }
    return result;
}

QString Dialogs::FilterExtension(const QString& nameFilter)
{
    static const QRegularExpression patterns(QStringLiteral(R"(\(([^()]*)\)\s*$)"));
    static const QRegularExpression extension(QStringLiteral(R"(^\*\.([^*?.]+)$)"));
    const QString first = patterns.match(nameFilter).captured(1).split(u' ', Qt::SkipEmptyParts).value(0);
    return extension.match(first).captured(1);
}

QString Dialogs::StartFolder(const QString& folder)
{
    if (QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString Dialogs::StartPath(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = StartFolder(QDir::isAbsolutePath(path) ? file.path() : QString());
    return file.fileName().isEmpty() ? folder : QDir(folder).filePath(file.fileName());
}

QString Dialogs::DownloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // A dialog opened on a missing folder would start somewhere else.
    QDir().mkpath(folder);
    return folder;
}

Dialogs& Dialogs::current()
{
    return *installed();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    installed() = dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>();
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    const QMessageBox::StandardButton answer =
        Dialogs::current().messageBox(parent, icon, title, text, buttons, defaultButton);
    return ModalDialog::ClosedUnanswered() ? QMessageBox::NoButton : answer;
}

QString ShowSaveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                     Dialogs::Overwrite overwrite)
{
    return Dialogs::current().saveFileName(parent, title, path, filter, overwrite);
}

QString ShowFolderChooser(QWidget* parent, const QString& title, const QString& folder)
{
    return Dialogs::current().folderName(parent, title, folder);
}

QString ShowOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                     int filterIndex)
{
    const QString chosen = Dialogs::current().openFileName(parent, title, folder, filter, filterIndex);
    if (!chosen.isEmpty())
        s_lastOpenFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString Dialogs::LastFolder()
{
    return s_lastOpenFolder;
}
