/*
 * Writes a set of window records as an XML layout file and reads such a file back to open its
 * windows through a LayoutWindowOpener. Reading has two passes over the same parsed document:
 * ReadLayout converts every window element once just to find errors, then OpenLayoutWindows or
 * WindowAddresses converts them again and uses the results. The second pass depends on the state,
 * file address and success flag that ReadLayout left behind, and does nothing without that flag.
 * Failures inside the reader travel as AppError and are caught, logged and turned into a
 * LoadResult in ReadLayout alone.
 */
#include "layouts/Layout.h"

#include "app/AddressChecks.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "layouts/LayoutRecord.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

const QString kLoadTag = QStringLiteral("Layout.LoadLayout()");

// One attribute of a window element as the reader takes it; a text that is no value of the
// field's kind ends the load with the reader's error.
class LayoutAttributeReader
{
public:
    // The window number serves only the error texts. The layout element itself is read with number
    // 0, real windows count from 1.
    LayoutAttributeReader(pugi::xml_node element, int window) : m_element(element), m_window(window) {}

    // An attribute that is present but blank counts as there, so width="" does not keep the
    // previous value: it reaches the number conversion and ends the load with a type mismatch.
    bool has(const char* name) const { return !m_element.attribute(name).empty(); }
    QString text(const char* name) const { return XmlDocument::attribute(m_element, name); }

    qint16 int16(const char* name) const
    {
        // The cast cannot lose anything, because number() has already rounded the value and
        // refused whatever lies outside these limits.
        return static_cast<qint16>(
            number(name, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    }

    qint32 int32(const char* name) const
    {
        return static_cast<qint32>(
            number(name, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }

    // A number (0 false, any other true) or the word true or false.
    bool boolean(const char* name) const
    {
        const QString value = text(name).trimmed();
        if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool isNumber = false;
        const double parsed = value.toDouble(&isNumber);
        if (!isNumber)
            throw mismatch(name);
        // Unlike the integer fields nothing is rounded here, so "0.4" is true.
        return parsed != 0;
    }

private:
    // The text as a whole number, rounded as the field stores it (halves to even).
    double number(const char* name, double lowest, double highest) const
    {
        bool isNumber = false;
        const double parsed = text(name).trimmed().toDouble(&isNumber);
        if (!isNumber || !std::isfinite(parsed))
            throw mismatch(name);
        // Rounding comes before the range check, so the limit applies to the value that gets
        // stored: for a 16-bit field "32767.4" becomes 32767 and passes, while "32767.5" becomes
        // 32768 and is refused. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4.
        const double rounded = std::nearbyint(parsed);
        if (rounded < lowest || rounded > highest) {
            throw AppError(
                QStringLiteral("Overflow: the attribute \"%1\" of window %2 is \"%3\", outside %4..%5")
                    .arg(QString::fromUtf8(name))
                    .arg(m_window)
                    .arg(text(name))
                    .arg(lowest)
                    .arg(highest),
                ErrorNumber::Overflow);
        }
        return rounded;
    }

    AppError mismatch(const char* name) const
    {
        return AppError(QStringLiteral("Type mismatch: the attribute \"%1\" of window %2 is \"%3\"")
                            .arg(QString::fromUtf8(name))
                            .arg(m_window)
                            .arg(text(name)),
                        ErrorNumber::TypeMismatch);
    }

    // A pugixml node is a handle into its document, not a copy, so the document has to outlive the
    // reader.
    pugi::xml_node m_element;
    int m_window;
};

// Drops a namespace prefix: "a:vtxlayout" gives "vtxlayout", and a name without a colon comes back
// unchanged.
QString LocalNameOf(const pugi::xml_node& element)
{
    const QString name = XmlDocument::characters(element.name());
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// Skips comments and text between the tags. The result is a null node when there is no child
// element, which callers can test or iterate over without harm.
pugi::xml_node FirstChildElement(const pugi::xml_node& parent)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

// The window element's fields over the record the elements before it left: a field without its
// attribute keeps the previous window's value, which hand-written layouts rely on (a second
// window without an address opens the first one's).
void ReadLayoutWindow(pugi::xml_node element, int window, qint32 layoutState, LayoutFileWindow& read)
{
    const LayoutAttributeReader attributes(element, window);
    if (attributes.has("nr"))
        read.nr = attributes.int16("nr");
    if (attributes.has("left"))
        read.left = attributes.int16("left");
    if (attributes.has("top"))
        read.top = attributes.int16("top");
    if (attributes.has("width"))
        read.width = attributes.int16("width");
    if (attributes.has("height"))
        read.height = attributes.int16("height");
    // In a layout of state 2 the attribute's presence alone makes the window maximised; its text
    // is not even converted, so a bad value there raises no error. Without the attribute the
    // previous window's state stays, as with the other fields.
    if (attributes.has("windowstate"))
        read.windowstate = layoutState == 2 ? qint16(2) : attributes.int16("windowstate");
    if (attributes.has("toolb"))
        read.toolb = attributes.boolean("toolb");
    if (attributes.has("addressb"))
        read.addressb = attributes.boolean("addressb");
    if (attributes.has("caption"))
        read.setCaption(attributes.text("caption"));
    if (attributes.has("url"))
        read.setUrl(attributes.text("url"));
}

} // namespace

// Both texts start as full-width blanks, so the padding rule holds even for a record whose setters
// were never called.
LayoutFileWindow::LayoutFileWindow() : m_url(kUrlWidth, u' '), m_caption(kCaptionWidth, u' ') {}

QString LayoutFileWindow::Full(const QString& text, int width)
{
    // A character outside the basic plane is two units: it is cut whole or not at all, since half
    // of it would not survive the file's UTF-8.
    qsizetype kept = qMin<qsizetype>(text.size(), width);
    // With width 1024 and a longer text whose unit 1023 is a high surrogate, kept drops to 1023
    // and one blank fills the gap. A text that fits whole is never shortened, hence the comparison
    // with its size.
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate())
        --kept;
    return text.left(kept).leftJustified(width, u' ');
}

LayoutFileWindow LayoutFileWindow::Of(const FensterInfo& window)
{
    LayoutFileWindow record;
    record.nr = window.Nr;
    record.left = ClampToInt16(window.x);
    record.top = ClampToInt16(window.y);
    record.width = ClampToInt16(window.Breite);
    record.height = ClampToInt16(window.Hoehe);
    record.toolb = window.ToolbarVisible;
    record.addressb = window.AdressbarVisible;
    record.windowstate = window.WindowState;
    record.setCaption(window.Titel);
    record.setUrl(window.URL);
    return record;
}

QString Layout::SaveLayout(const QString& sDatei, const QList<LayoutFileWindow>& windows)
{
    m_document.clear();
    m_document.prependDeclaration();
    pugi::xml_node root = m_document.document().append_child("vtxlayout");
    root.append_attribute("version") = "1.0";
    pugi::xml_node layout = root.append_child("layout");
    bool anyMaximised = false;
    for (const LayoutFileWindow& window : windows) {
        anyMaximised = anyMaximised || window.windowstate == 2;
        AddLayoutToDoc(window, layout);
    }
    // Known only after all windows were seen, so the attribute is added last. One maximised window
    // is enough for "2", which ReadLayoutWindow then applies to each window carrying a
    // windowstate.
    layout.prepend_attribute("state") = anyMaximised ? "2" : "0";
    const QString failure = m_document.save(sDatei);
    if (!failure.isEmpty())
        AppInit::LogError(failure + " (" + sDatei + ")", ErrorNumber::PathFileAccess,
                          QStringLiteral("Layout.SaveLayout()"));
    return failure;
}

void Layout::AddLayoutToDoc(const LayoutFileWindow& window, pugi::xml_node layout)
{
    pugi::xml_node element = layout.append_child("window");
    const auto number = [&element](const char* name, int value) {
        XmlDocument::setAttribute(element, name, QString::number(value));
    };
    number("nr", window.nr);
    number("left", window.left);
    number("top", window.top);
    number("width", window.width);
    number("height", window.height);
    number("windowstate", window.windowstate);
    // The flags are written as 1 and 0, a form that boolean() reads back.
    number("toolb", window.toolb ? 1 : 0);
    number("addressb", window.addressb ? 1 : 0);
    XmlDocument::setAttribute(element, "caption", window.caption());
    XmlDocument::setAttribute(element, "url", window.url());
}

template <typename Visit> void Layout::ForEachWindowElement(Visit visit) const
{
    // The windows are looked for in the root's first child element only. Without one the node is
    // null and the loop does not run.
    const pugi::xml_node layout = FirstChildElement(m_document.documentElement());
    int count = 0;
    for (pugi::xml_node element = layout.first_child(); element; element = element.next_sibling()) {
        // The name is compared without regard to case but with any prefix still on it. Other
        // elements are passed over and take no number, so the count matches the windows and not
        // the children.
        if (element.type() == pugi::node_element &&
            XmlDocument::characters(element.name()).toUpper() == QStringLiteral("WINDOW"))
            visit(element, ++count);
    }
}

Layout::LoadResult Layout::ReadLayout(const QString& sDatei)
{
    // Cleared first and set again only at the very end, so every early return or error leaves the
    // object with no windows to open.
    m_read = false;
    LoadResult result;
    try {
        if (!m_document.load(sDatei)) {
            const XmlParseError& error = m_document.parseError();
            QString description = error.reason;
            if (error.line > 0)
                description += QStringLiteral(" (line %1, column %2)").arg(error.line).arg(error.column);
            throw AppError(description, QFileInfo::exists(sDatei) ? 0 : ErrorNumber::FileNotFound);
        }
        const pugi::xml_node root = m_document.documentElement();
        if (LocalNameOf(root).toLower() != QStringLiteral("vtxlayout")) {
            AppInit::LogError(QStringLiteral("Fehler in Layout-Datei !"), 1, kLoadTag);
            result.kind = LoadResult::WrongRoot;
            return result;
        }
        const pugi::xml_node layout = FirstChildElement(root);
        if (!layout)
            throw AppError(QStringLiteral("The layout file holds no layout"), 0);
        // Has to be set before the windows are read, since it decides how their windowstate is
        // taken. A missing attribute means 0.
        m_state = layout.attribute("state").empty() ? 0 : LayoutAttributeReader(layout, 0).int32("state");
        // Every window is read before any opens: one the reader refuses refuses the file.
        LayoutFileWindow window;
        // The record is thrown away; this pass exists for the errors it can raise. It carries
        // values from window to window just as the later passes do, so all of them see the same
        // results.
        ForEachWindowElement([this, &window](pugi::xml_node element, int number) {
            ReadLayoutWindow(element, number, m_state, window);
        });
        m_file = QUrl::fromLocalFile(QFileInfo(sDatei).absoluteFilePath());
        m_read = true;
    } catch (const AppError& error) {
        result.kind = LoadResult::Failed;
        result.description = error.description();
        // The parser and the checks of the windows do not say which file they read.
        if (!result.description.contains(sDatei))
            result.description += QStringLiteral(" (") + sDatei + u')';
        AppInit::LogError(result.description, error.number(), kLoadTag);
    }
    return result;
}

QString Layout::AddressOf(const LayoutFileWindow& window) const
{
    return AppInit::ResolvedHandWrittenAddress(window.url(), m_file);
}

QStringList Layout::WindowAddresses() const
{
    QStringList addresses;
    if (!m_read)
        return addresses;
    // Each pass starts from a fresh record and carries it along: windows with the addresses A,
    // none and B give A, A and B.
    LayoutFileWindow window;
    ForEachWindowElement([&](pugi::xml_node element, int number) {
        ReadLayoutWindow(element, number, m_state, window);
        addresses << AddressOf(window);
    });
    return addresses;
}

void Layout::OpenLayoutWindows(LayoutWindowOpener& opener) const
{
    if (!m_read)
        return;
    bool bNoPlay = false;
    LayoutFileWindow window;
    ForEachWindowElement([&](pugi::xml_node element, int number) {
        // The rest of the layout is left when the program is asked to end or to close meanwhile.
        if (AppInit::ProgramEnding())
            return;
        // Not expected to throw, as ReadLayout has already converted these same elements with the
        // same state.
        ReadLayoutWindow(element, number, m_state, window);
        opener.SetNormalWinState(m_state != 2);
        opener.OpenLayoutItem(AddressOf(window), window.addressb, window.toolb, window.left, window.top,
                              window.width, window.height, window.windowstate, window.caption(), bNoPlay);
        // Only the first window of a layout file may start playing.
        bNoPlay = true;
    });
    // Ends the setting made for each window above, so that it does not reach windows opened later.
    // It also runs when the loop was cut short.
    opener.SetNormalWinState(false);
}

Layout::LoadResult Layout::LoadLayout(const QString& sDatei, LayoutWindowOpener& opener)
{
    const LoadResult result = ReadLayout(sDatei);
    // Both branches end with the opener's normal state switched off; OpenLayoutWindows does it
    // itself after its last window.
    if (result.kind == LoadResult::Loaded)
        OpenLayoutWindows(opener);
    else
        opener.SetNormalWinState(false);
    return result;
}
