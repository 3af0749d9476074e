#include "ui/browser/NetworkDriveCommands.h"

#include "app/UiText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PlainText.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using AppInit::UIText;

namespace {

constexpr int kMapCaption = 621;
constexpr int kDisconnectCaption = 622;

// A menu caption as a window title: without its trailing dots.
QString titleOf(int captionId)
{
    QString title = UIText(captionId);
    while (title.endsWith('.'))
        title.chop(1);
    return title;
}

QLabel* reportLabel(QWidget* parent)
{
    // The report names the address typed and the system's own words.
    auto* label = PlainText::Label(new QLabel(parent));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// ---------------------------------------------------------------- the map dialog

MapNetworkDriveDialog::MapNetworkDriveDialog(NetworkMounts& mounts, QWidget* parent)
    : QDialog(parent), m_mounts(mounts)
{
    setWindowTitle(titleOf(kMapCaption));
    Address = new QLineEdit(this);
    Address->setPlaceholderText(QStringLiteral("smb://server/share"));
    Address->setMinimumWidth(360);
    User = new QLineEdit(this);
    User->setPlaceholderText(QStringLiteral("none: anonymous where the server allows it"));
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    Report = reportLabel(this);
    Report->setText(QStringLiteral("A network address such as smb://server/share, sftp://user@host/folder, "
                                   "ftp://host/ or dav://host/folder."));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Address:"), Address);
    form->addRow(QStringLiteral("&User name:"), User);
    form->addRow(QStringLiteral("&Password:"), Password);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Report);
    layout->addWidget(Buttons);

    Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(Address, &QLineEdit::textChanged, this, [this](const QString& text) {
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    connect(Buttons, &QDialogButtonBox::accepted, this, &MapNetworkDriveDialog::MountAddress);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString MapNetworkDriveDialog::AddressProblem(const QString& address)
{
    const QString example = QStringLiteral("such as smb://server/share or ftp://server/");
    if (address.startsWith('/') || address.startsWith('~') || address.startsWith(QLatin1String("file:")))
        return QStringLiteral("\"%1\" is a folder on this computer, not a network address. Give the address "
                              "of a server, %2.")
            .arg(address, example);
    // Without the kind of server in front ("smb://"), the desktop would take the text for a file.
    if (!address.contains(QLatin1String("://")))
        return QStringLiteral("\"%1\" is not a network address: it must begin with the kind of server and "
                              "\"://\", %2.")
            .arg(address, example);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().size() < 2)
        return QStringLiteral("\"%1\" cannot be read as a network address: write the kind of server, "
                              "\"://\" and the server, %2.")
            .arg(address, example);
    if (url.host().isEmpty())
        return QStringLiteral("\"%1\" names no server: give its name or number after \"://\", %2.")
            .arg(address, example);
    return {};
}

void MapNetworkDriveDialog::MountAddress()
{
    const QString address = Address->text().trimmed();
    if (const QString problem = AddressProblem(address); !problem.isEmpty()) {
        Report->setText(problem);
        Address->setFocus();
        Address->selectAll();
        return;
    }
    SetBusy(true);
    // A password written into the address is not shown.
    Report->setText(
        QStringLiteral("Mounting %1 ...").arg(QUrl(address).toDisplayString(QUrl::RemovePassword)));
    QPointer<MapNetworkDriveDialog> self(this);
    m_mounts.Mount(address, User->text(), Password->text(), [self](const NetworkMounts::Outcome& outcome) {
        // The window and its dialog may have closed while the desktop mounted.
        if (!self)
            return;
        self->SetBusy(false);
        if (!outcome.done) {
            self->Report->setText(outcome.failure);
            return;
        }
        self->m_folder = outcome.folder;
        self->accept();
    });
}

void MapNetworkDriveDialog::SetBusy(bool busy)
{
    // Cancel stays: a server that does not answer must not hold the window. The mount then goes
    // on without the dialog and opens nothing.
    QPushButton* ok = Buttons->button(QDialogButtonBox::Ok);
    for (QWidget* input : {static_cast<QWidget*>(Address), static_cast<QWidget*>(User),
                           static_cast<QWidget*>(Password), static_cast<QWidget*>(ok)})
        input->setEnabled(!busy);
    // While OK was disabled the focus and with it Enter went to Cancel: both come back, so Enter
    // after a failure tries again instead of closing the dialog.
    if (!busy) {
        ok->setDefault(true);
        Address->setFocus();
    }
}

// ---------------------------------------------------------------- the disconnect dialog

DisconnectNetworkDriveDialog::DisconnectNetworkDriveDialog(const QList<NetworkMounts::Location>& locations,
                                                           NetworkMounts& mounts, QWidget* parent)
    : QDialog(parent), m_mounts(mounts)
{
    setWindowTitle(titleOf(kDisconnectCaption));
    Locations = new QListWidget(this);
    Locations->setMinimumWidth(420);
    for (const NetworkMounts::Location& location : locations) {
        auto* item =
            new QListWidgetItem(location.name + QStringLiteral("  (") + location.uri + ')', Locations);
        item->setData(Qt::UserRole, location.uri);
    }
    Locations->setCurrentRow(0);
    Report = reportLabel(this);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Network locations mounted:"), this);
    caption->setBuddy(Locations);
    layout->addWidget(caption);
    layout->addWidget(Locations);
    layout->addWidget(Report);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &DisconnectNetworkDriveDialog::UnmountChosen);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Locations, &QListWidget::itemDoubleClicked, this, &DisconnectNetworkDriveDialog::UnmountChosen);
}

void DisconnectNetworkDriveDialog::UnmountChosen()
{
    const QListWidgetItem* chosen = Locations->currentItem();
    if (!chosen)
        return;
    const QString uri = chosen->data(Qt::UserRole).toString();
    SetBusy(true);
    Report->setText(QStringLiteral("Unmounting %1 ...").arg(uri));
    QPointer<DisconnectNetworkDriveDialog> self(this);
    m_mounts.Unmount(uri, [self](const NetworkMounts::Outcome& outcome) {
        if (!self)
            return;
        self->SetBusy(false);
        if (outcome.done)
            self->accept();
        else
            self->Report->setText(outcome.failure);
    });
}

void DisconnectNetworkDriveDialog::SetBusy(bool busy)
{
    QPushButton* ok = Buttons->button(QDialogButtonBox::Ok);
    Locations->setEnabled(!busy);
    ok->setEnabled(!busy);
    if (!busy) {
        ok->setDefault(true);
        Locations->setFocus();
    }
}

// ---------------------------------------------------------------- the commands

NetworkDriveCommands::NetworkDriveCommands(QWidget& window, BrowserHost& host, const Services& services,
                                           DriveMenu& drives)
    : m_window(window), m_host(host), m_services(services), m_drives(drives)
{}

bool NetworkDriveCommands::MountingAvailable(int captionId)
{
    const QString reason = m_services.networkMounts().MountingUnavailableReason();
    if (reason.isEmpty())
        return true;
    ShowMessage(&m_window, QMessageBox::Information, titleOf(captionId), reason);
    return false;
}

void NetworkDriveCommands::MapNetworkDrive()
{
    if (!MountingAvailable(kMapCaption))
        return;
    // Window-modal and not waited for: the window's loop runs on while the desktop mounts.
    auto* dialog = new MapNetworkDriveDialog(m_services.networkMounts(), &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog] {
        m_drives.AddDriveSplitMenu();
        frmBrowser::bRefuseNextPopup = true;
        m_host.NewBrowserAt(QUrl::fromLocalFile(dialog->MountedFolder()).toString());
    });
    dialog->open();
}

void NetworkDriveCommands::DisconnectNetworkDrive()
{
    if (m_asking || !MountingAvailable(kDisconnectCaption))
        return;
    m_asking = true;
    m_services.networkMounts().ListMountedLocations(&m_answers,
                                                    [this](const QList<NetworkMounts::Location>& locations) {
                                                        m_asking = false;
                                                        ChooseLocationToDisconnect(locations);
                                                    });
}

void NetworkDriveCommands::ChooseLocationToDisconnect(const QList<NetworkMounts::Location>& locations)
{
    if (locations.isEmpty()) {
        ShowMessage(&m_window, QMessageBox::Information, titleOf(kDisconnectCaption),
                    QStringLiteral("No network location is mounted."));
        return;
    }
    auto* dialog = new DisconnectNetworkDriveDialog(locations, m_services.networkMounts(), &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Rebuilt whatever the outcome, as after the system's own dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, [this] { m_drives.AddDriveSplitMenu(); });
    dialog->open();
}
