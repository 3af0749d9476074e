/*
 * Turns edits, keys and buttons of a search field into calls of the installed find function.
 * Typing, Enter and the arrow buttons go through find(), which passes the field's current text and
 * a direction; Close() bypasses it and passes an empty text. Until a find function is set, the bar
 * opens and closes but searches nothing.
 */
#include "ui/browser/BrowserFindBar.h"

#include "app/UiText.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

BrowserFindBar::BrowserFindBar(QWidget* parent)
    : QToolBar(QStringLiteral("Find"), parent), m_field(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Find"));
    setMovable(false);
    setFloatable(false);
    m_field->setClearButtonEnabled(true);
    m_field->setPlaceholderText(AppInit::UIText(1514));
    m_field->installEventFilter(this);
    addWidget(m_field);
    addAction(QStringLiteral("\u25B2"), this, [this] { find(true); });
    addAction(QStringLiteral("\u25BC"), this, [this] { find(false); });
    addAction(QStringLiteral("\u2715"), this, &BrowserFindBar::Close);
    // textEdited reports only the user's edits, so a text set by code starts no search.
    connect(m_field, &QLineEdit::textEdited, this, [this] { find(false); });
    hide();
}

void BrowserFindBar::Open()
{
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void BrowserFindBar::Close()
{
    // The field keeps its text, which the next Open() selects for reuse or overtyping.
    hide();
    if (m_find)
        m_find(QString(), false);
}

void BrowserFindBar::find(bool backward)
{
    if (m_find)
        m_find(m_field->text(), backward);
}

bool BrowserFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
