#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>

namespace {

class QtDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, title, text, buttons, parent);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         int filterIndex) override
    {
        QFileDialog dialog(parent, title, folder);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The descriptions already name their patterns.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        const QStringList filters = NameFilters(filter);
        dialog.setNameFilters(filters);
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(filterIndex - 1));
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles().value(0);
    }

    bool print(QWidget* parent, QPrinter* printer) override
    {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& path) override
    {
        return QFileDialog::getSaveFileName(parent, title, path);
    }

    bool logIn(QWidget* parent, const QString& title, const QString& text, QString& user,
               QString& password) override
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(title);
        auto* form = new QFormLayout(&dialog);
        auto* message = new QLabel(text, &dialog);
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
        if (dialog.exec() != QDialog::Accepted)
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
    return Dialogs::current().messageBox(parent, icon, title, text, buttons, defaultButton);
}

QString ShowOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                     int filterIndex)
{
    return Dialogs::current().openFileName(parent, title, folder, filter, filterIndex);
}
