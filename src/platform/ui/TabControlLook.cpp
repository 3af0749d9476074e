/*
 * Turns a stored colour style, appearance and colour entries into a palette and tab settings for a
 * tab widget. The setters only store values, so ApplyTo has to run again before a change shows.
 * Set the style before the entries, since a new style clears them.
 */
#include "platform/ui/TabControlLook.h"

#include <QApplication>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kStripEntry = 1;
constexpr int kFaceEntry = 4;

// The palette roles the colour entries other than the strip and the face stand for.
struct EntryRole
{
    int entry;
    QList<QPalette::ColorRole> roles;
};
const EntryRole kEntryRoles[] = {
    {32, {QPalette::Highlight}},
    {33, {QPalette::Base}},
    {34, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}},
    {35, {QPalette::Light}},
};

} // namespace

QColor TabControlLook::FaceOf(int colourStyle)
{
    switch (colourStyle) {
    case 1:
        return QColor(212, 208, 200);
    case 2:
        return QColor(236, 233, 216);
    case 4:
        return QColor(195, 218, 249);
    case 16:
        return QColor(246, 246, 243);
    case 64:
        return QColor(240, 240, 240);
    case 128:
        return QColor(214, 224, 237);
    default:
        return QColor();
    }
}

void TabControlLook::SetColourStyle(int colourStyle)
{
    // Setting the same style again keeps the entries.
    if (colourStyle != m_colourStyle)
        m_entries.clear();
    m_colourStyle = colourStyle;
}

void TabControlLook::ApplyTo(QTabWidget& tabs) const
{
    // Starting from the application's palette drops colours left by an earlier call.
    QPalette palette = QApplication::palette();
    const QColor face = Colour(kFaceEntry).isValid() ? Colour(kFaceEntry) : FaceOf(m_colourStyle);
    if (face.isValid())
        palette.setColor(QPalette::Button, face);
    // The strip falls back to the face: style 2 without entries gives both 236, 233, 216, while
    // style 8 leaves both roles as the application has them.
    const QColor strip = Colour(kStripEntry).isValid() ? Colour(kStripEntry) : face;
    if (strip.isValid())
        palette.setColor(QPalette::Window, strip);
    for (const EntryRole& entry : kEntryRoles) {
        if (const QColor colour = Colour(entry.entry); colour.isValid()) {
            for (QPalette::ColorRole role : entry.roles)
                palette.setColor(role, colour);
        }
    }
    tabs.setDocumentMode(m_appearance != 0);
    tabs.tabBar()->setDrawBase(m_appearance == 0);
    tabs.setAutoFillBackground(true);
    tabs.setPalette(palette);
}
