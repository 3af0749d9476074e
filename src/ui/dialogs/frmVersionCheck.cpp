/*
 * Runs one update check in a small dialog. The constructor lays out the widgets, starts loading
 * the document and starts a timer that moves the bar. When the loader reports completion,
 * oXml_onreadystatechange evaluates the document, keeps the download link and swaps the progress
 * panel for the button panel, which sits at the same height. Ok_Click then uses the link, and
 * done() ends a load that is still running. The loader's ready state and m_bCancelled decide
 * whether an answer is still shown.
 */
#include "frmVersionCheck.h"

#include "app/ProgramVersion.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "platform/XmlLoader.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

constexpr int kButtonPanelHeightTwips = 735;

} // namespace

frmVersionCheck::frmVersionCheck(const QString& address, QWidget* owner,
                                 std::function<void(const QString&)> openPage)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_xml(new XmlLoader(this)), m_openPage(std::move(openPage))
{
    setObjectName(QStringLiteral("frmVersionCheck"));
    // A twip is 1/1440 inch, so at 96 DPI 15 twips make a pixel and 4635 by 1710 becomes 309 by
    // 114. The height is set anew by fitToButtonPanel().
    const auto twips = [this](int value) { return TwipsToPixels(value, this); };
    resize(twips(4635), twips(1710));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(twips(510)));
    image->setGeometry(twips(180), twips(180), twips(510), twips(510));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // The message is shown literally; markup in it would not be interpreted.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(twips(900), twips(210), twips(3525), twips(525));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips(660), twips(750), twips(3525), twips(525));
    ProgressBar1 = new QProgressBar(Picture1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 20);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(twips(30), twips(30), twips(3465), twips(285));

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twips(210), twips(750), twips(4215), twips(kButtonPanelHeightTwips));
    Ok = new QPushButton(Picture2);
    Ok->setObjectName(QStringLiteral("Ok"));
    Cancel = new QPushButton(Picture2);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    for (QPushButton* button : {Ok, Cancel})
        button->resize(twips(1100), twips(345));
    connect(Ok, &QPushButton::clicked, this, &frmVersionCheck::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(QString(AppInit::UIText(1800)).remove(QLatin1Char('&')));
    Label1->setText(AppInit::UIText(1801));
    Cancel->setText(AppInit::UIText(716));
    Ok->setText(AppInit::UIText(717));
    // A hidden widget keeps its geometry, so the window can already be sized to the panel and does
    // not change height when the buttons appear.
    Picture2->hide();
    fitToButtonPanel();

    // Connected before load() so that no change of state goes unnoticed.
    connect(m_xml, &AbstractXmlLoader::onreadystatechange, this, &frmVersionCheck::oXml_onreadystatechange);
    m_xml->load(address);
    ProgressBar1->setValue(ProgressBar1->minimum());
    Picture1->show();
    Timer1.setInterval(60);
    connect(&Timer1, &QTimer::timeout, this, &frmVersionCheck::Timer1_Timer);
    Timer1.start();
}

void frmVersionCheck::fitToButtonPanel()
{
    // QRect's bottom() is top + height - 1, hence the added one: a panel at 50 with a height of 49
    // has its bottom at 98 and gives a window 99 high.
    setFixedSize(width(), Picture2->geometry().bottom() + 1);
}

void frmVersionCheck::Timer1_Timer()
{
    // The bar shows activity, not the amount loaded. It wraps from 20 to 0, so at 60 ms a step one
    // round of 21 values takes about 1.3 seconds.
    const int next = ProgressBar1->value() + 1;
    ProgressBar1->setValue(next > ProgressBar1->maximum() ? ProgressBar1->minimum() : next);
}

void frmVersionCheck::oXml_onreadystatechange()
{
    // Cleared on every change of state, so a link can be present only after a completed load has
    // been evaluated.
    m_downloadLink.clear();
    if (m_xml->readyState() != AbstractXmlLoader::Completed || m_bCancelled)
        return;
    // A document that did not parse leaves the answer at its defaults, and the code below shows
    // those like any other answer.
    UpdateInfo answer;
    if (m_xml->parseErrorCode() == 0)
        answer = UpdateInfo::EvaluateUpdateInfo(
            m_xml->document(), AppInit::ProductDisplayName(),
            UpdateInfo::LanguageCodeFor(AppInit::UIText(1210)), AppInit::OwnVersion(),
            AppInit::GetFileDateString(QCoreApplication::applicationFilePath()));
    m_downloadLink = answer.downloadLink;
    Label1->setText(AppInit::UIText(answer.message));
    Picture2->show();

    // In twips, the panel is 4215 wide and a button 1100: with an offer OK starts near 907 and
    // Cancel near 2207, which leaves 200 between them. A lone OK is centred at about 1557.
    const int half = Picture2->width() / 2;
    const int top = (Picture2->height() - Ok->height()) / 2;
    if (answer.offered) {
        Ok->move(half - Ok->width() - TwipsToPixels(100, this), top);
        Cancel->move(half + TwipsToPixels(100, this), top);
        Cancel->show();
    } else {
        Cancel->hide();
        Ok->move(half - Ok->width() / 2, top);
    }
    Ok->setFocus();
    fitToButtonPanel();
    Timer1.stop();
    Picture1->hide();
}

void frmVersionCheck::Ok_Click()
{
    // Only a web page is opened: the document is outside input, and its link could name
    // anything else.
    const QUrl link(m_downloadLink);
    if (!m_downloadLink.isEmpty() &&
        (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")))
        m_openPage(m_downloadLink);
    accept();
}

// OK, Cancel and the close box all end here, through accept() or reject(), which makes it the one
// place to stop the load and the timer.
void frmVersionCheck::done(int result)
{
    // Closed while loading: the answer that comes late shows nothing.
    if (m_xml->readyState() != AbstractXmlLoader::Completed) {
        // Set before abort(), so that a change of state signalled during the abort already finds
        // the flag and is ignored.
        m_bCancelled = true;
        m_xml->abort();
    }
    Timer1.stop();
    QDialog::done(result);
}
