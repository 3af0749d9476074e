#include "platform/ui/VisualThemes.h"

#include "platform/ui/CommandBarStyle.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

constexpr int kNative = 3;

struct Preset
{
    QColor window;    // menus, bars and dialogs
    QColor button;    // buttons and the bars' faces
    QColor highlight; // the selected item
    QColor highlightedText;
};

// Colours after each theme's namesake; Windows Native has no preset (the desktop's own).
const Preset kPresets[VisualThemes::kCount] = {
    {QColor(212, 208, 200), QColor(212, 208, 200), QColor(10, 36, 106), Qt::white},   // Office 2000
    {QColor(249, 248, 247), QColor(236, 233, 216), QColor(182, 189, 210), Qt::black}, // Office XP
    {QColor(221, 236, 254), QColor(195, 218, 249), QColor(255, 199, 107), Qt::black}, // Office 2003
    {},                                                                               // Windows Native
    {QColor(238, 237, 229), QColor(246, 246, 243), QColor(193, 210, 238), Qt::black}, // Whidbey
    {QColor(227, 239, 255), QColor(191, 219, 255), QColor(255, 213, 77), Qt::black},  // Office 2007
    {QColor(231, 237, 245), QColor(214, 224, 237), QColor(118, 153, 199), Qt::white}, // Access 2007
    {QColor(233, 236, 250), QColor(240, 240, 240), QColor(193, 210, 238), Qt::black}, // Visual Studio 2008
};

// The desktop's style, as it was before any theme replaced it.
QString nativeStyleName()
{
    static const QString name = [] {
        const QStyle* current = QApplication::style();
        if (const auto* ours = qobject_cast<const CommandBarStyle*>(current))
            current = ours->baseStyle();
        return current ? current->name() : QStringLiteral("fusion");
    }();
    return name;
}

} // namespace

QString VisualThemes::styleNameOf(int theme)
{
    return theme == kNative ? nativeStyleName() : QStringLiteral("fusion");
}

QPalette VisualThemes::paletteOf(int theme)
{
    if (!isTheme(theme) || theme == kNative) {
        QStyle* style = QStyleFactory::create(nativeStyleName());
        const QPalette palette = style ? style->standardPalette() : QPalette();
        delete style;
        return palette;
    }
    const Preset& preset = kPresets[theme];
    // The palette made from the two faces greys the texts of what is disabled: only the texts
    // of what can be used are set, so a disabled entry never reads like an enabled one.
    QPalette palette(preset.button, preset.window);
    palette.setColor(QPalette::Base, Qt::white);
    for (const QPalette::ColorGroup usable : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(usable, QPalette::Text, Qt::black);
        palette.setColor(usable, QPalette::WindowText, Qt::black);
        palette.setColor(usable, QPalette::ButtonText, Qt::black);
    }
    palette.setColor(QPalette::Highlight, preset.highlight);
    palette.setColor(QPalette::HighlightedText, preset.highlightedText);
    return palette;
}

bool VisualThemes::apply(int theme)
{
    if (!isTheme(theme))
        return false;
    QStyle* base = QStyleFactory::create(styleNameOf(theme));
    if (!base)
        base = QStyleFactory::create(QStringLiteral("fusion"));
    auto* current = qobject_cast<CommandBarStyle*>(QApplication::style());
    if (!current) {
        QApplication::setStyle(new CommandBarStyle(base));
    } else {
        // Re-polishing can lay a toolbar out anew, which deletes its overflow menu: the
        // application's own style switch would then touch a deleted widget, so the base style
        // is swapped under the running proxy and only widgets still alive are re-polished.
        QList<QPointer<QWidget>> widgets;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->testAttribute(Qt::WA_WState_Polished))
                widgets.append(widget);
        }
        for (const QPointer<QWidget>& widget : std::as_const(widgets)) {
            if (widget)
                widget->style()->unpolish(widget);
        }
        current->unpolish(qApp);
        current->setBaseStyle(base);
        current->polish(qApp);
        for (const QPointer<QWidget>& widget : std::as_const(widgets)) {
            if (!widget)
                continue;
            widget->style()->polish(widget);
            QEvent change(QEvent::StyleChange);
            QApplication::sendEvent(widget, &change);
            if (widget)
                widget->update();
        }
    }
    QApplication::setPalette(paletteOf(theme));
    // Until the event loop runs the toolkit tells no widget that the application's palette
    // changed: the main window a start makes, and every window in it, would keep the colours it
    // was made with. Told here, every widget takes the theme's whenever it is applied.
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets())
        QApplication::sendEvent(widget, &paletteChange);
    return true;
}
