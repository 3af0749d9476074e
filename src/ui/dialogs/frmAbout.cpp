#include "frmAbout.h"

#include "app/Probes.h"
#include "app/ProgramVersion.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "platform/ui/Twips.h"
#include "platform/web/WebEngineProbe.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

const QStringList kAboutCaptions = {QStringLiteral("Revision: "),  QStringLiteral("Update: "),
                                    QStringLiteral("IE Version:"), QStringLiteral("WMP Version:"),
                                    QStringLiteral("System: "),    QStringLiteral("User: ")};

// Verdana where it is installed, else the desktop's sans font.
QFont aboutFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The classic look's header: the product name on a blue band.
class AboutHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0, QColor(19, 64, 164));
        band.setColorAt(1, QColor(82, 130, 214));
        painter.fillRect(rect(), band);
    }
};

} // namespace

frmAbout::frmAbout(Look look, QWidget* owner, std::function<void(const QString&)> openPage)
    : QDialog(owner, look == Look::Classic ? Qt::Dialog | Qt::FramelessWindowHint
                                           : Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_openPage(std::move(openPage))
{
    setObjectName(look == Look::Classic ? QStringLiteral("frmAbout") : QStringLiteral("frmAboutV6"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString product = AppInit::ProductDisplayName();
    int contentTop = 0;
    if (look == Look::Plain) {
        setWindowTitle(QString(AppInit::UIText(418) + product).remove(QLatin1Char('&')));
    } else {
        auto* header = new AboutHeader(this);
        header->setObjectName(QStringLiteral("Picture1"));
        header->setGeometry(0, 0, TwipsToPixels(3645, this), TwipsToPixels(555, this));
        auto* name = new QLabel(product, header);
        name->setObjectName(QStringLiteral("Label1"));
        name->setFont(aboutFont(QStringLiteral("Arial"), 11.25, true));
        name->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        name->setGeometry(TwipsToPixels(660, this), TwipsToPixels(150, this), TwipsToPixels(2415, this),
                          TwipsToPixels(315, this));
        Ok = new QPushButton(AppInit::UIText(717), header);
        Ok->setObjectName(QStringLiteral("Ok"));
        Ok->setStyleSheet(QStringLiteral("background: rgb(19, 64, 164); color: white;"));
        Ok->setGeometry(TwipsToPixels(3120, this), TwipsToPixels(90, this), TwipsToPixels(405, this),
                        TwipsToPixels(345, this));
        connect(Ok, &QPushButton::clicked, this, &QDialog::close);
        contentTop = TwipsToPixels(540, this);
    }

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("Picture2"));
    content->setAutoFillBackground(true);
    QPalette window = content->palette();
    window.setColor(QPalette::Window, Qt::white);
    content->setPalette(window);
    const QSize size(TwipsToPixels(3675, this), TwipsToPixels(look == Look::Classic ? 3420 : 3200, this));
    content->setGeometry(0, contentTop, size.width(), size.height() - contentTop);

    B0 = addLabel(content, QStringLiteral("B0"), QRect(120, 90, 3165, 825), true);
    E0 = addLabel(content, QStringLiteral("E0"), QRect(120, 900, 3165, 225), true);
    D0 = addLabel(content, QStringLiteral("D0"), QRect(120, 1110, 3165, 285), true);
    F0 = addLabel(content, QStringLiteral("F0"), QRect(120, 1530, 1305, 1185), true);
    F1 = addLabel(content, QStringLiteral("F1"), QRect(1590, 1530, 2115, 1215), false);
    for (QLabel* link : {E0, D0})
        link->setCursor(Qt::PointingHandCursor);
    setLinkColours(false, false);

    B0->setText(QStringLiteral("%1 keeps your pages, feeds and media in one window.").arg(product));
    D0->setText(AppInit::UIText(104));
    E0->setText(AppInit::UIText(1209));
    F0->setText(CaptionsColumn());
    F1->setText(ValuesColumn(CollectValues()));
    // A value longer than its column (a system's full name) widens the box rather than being cut,
    // keeping the texts' left margin at the right.
    const int textEnd = F1->x() + F1->sizeHint().width() + TwipsToPixels(120, this);
    const int extra = std::max(0, textEnd - content->width());
    F1->resize(std::max(F1->width(), F1->sizeHint().width()), F1->height());
    content->resize(content->width() + extra, content->height());
    if (QWidget* header = findChild<QWidget*>(QStringLiteral("Picture1"))) {
        header->resize(header->width() + extra, header->height());
        Ok->move(Ok->x() + extra, Ok->y());
    }
    setFixedSize(size.width() + extra, size.height());
}

QLabel* frmAbout::addLabel(QWidget* parent, const QString& name, QRect twips, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(name != QLatin1String("F0") && name != QLatin1String("F1"));
    label->setFont(aboutFont(QStringLiteral("Verdana"), 8.25, bold));
    label->setGeometry(TwipsToPixels(twips.x(), this), TwipsToPixels(twips.y(), this),
                       TwipsToPixels(twips.width(), this), TwipsToPixels(twips.height(), this));
    label->setMouseTracking(true);
    label->installEventFilter(this);
    return label;
}

void frmAbout::setLinkColours(bool webAddressBlue, bool mailAddressBlue)
{
    const auto colour = [](QLabel* label, bool blue) {
        label->setStyleSheet(blue ? QStringLiteral("color: #0000ff; background: transparent;")
                                  : QStringLiteral("color: black; background: transparent;"));
    };
    colour(D0, webAddressBlue);
    colour(E0, mailAddressBlue);
}

QString frmAbout::CaptionsColumn()
{
    QString column;
    for (const QString& caption : kAboutCaptions)
        column += caption + QStringLiteral("\r\n");
    return column;
}

QString frmAbout::ValuesColumn(const QStringList& values)
{
    return values.join(QStringLiteral("\r\n"));
}

QStringList frmAbout::CollectValues()
{
    const AppInit::PlatformValues& platform = AppInit::Platform();
    QString system = platform.sOSName;
    if (!platform.sServicePack.isEmpty())
        system += QStringLiteral(" + ") + platform.sServicePack;
    return {AppInit::OwnVersion().Text(),
            AppInit::GetFileDateString(QCoreApplication::applicationFilePath()),
            AppInit::GetIEVersion(WebEngineProbe::browserEngineVersion()),
            platform.sWMPVersion,
            system,
            AppInit::GetLogonUserName()};
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // A link stays blue until the mouse touches the other link or the text block.
        if (watched == D0)
            setLinkColours(true, false);
        else if (watched == E0)
            setLinkColours(false, true);
        else if (watched == B0)
            setLinkColours(false, false);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == D0) {
            const QString address = D0->text();
            close();
            m_openPage(address);
            return true;
        }
        if (watched == E0) {
            QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + E0->text()));
            return true;
        }
        if (watched == B0 || watched == F0 || watched == F1) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::changeEvent(QEvent* event)
{
    // Like a popup: another window taking the focus closes the box.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        close();
    QDialog::changeEvent(event);
}
