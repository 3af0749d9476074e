#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;

// A small frameless notification that slides in above a corner point, shows its items for a
// fixed time and closes by itself. Items are texts at pixel positions inside the popup; an item
// shown as a link raises ItemClick with its id. The look is plain (the tool-tip colours of the
// palette); the theme value is only kept, the visual themes restyle a popup from outside.
class PopupNotifier : public QWidget
{
    Q_OBJECT

public:
    enum Animation : int
    {
        AnimationNone = 0,
        AnimationFade = 1,
        AnimationSlide = 2,
    };

    struct Item
    {
        QRect rect;
        QString caption;
        int id = 0;
        bool hyperlink = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    };

    explicit PopupNotifier(QWidget* parent = nullptr);

    void RemoveAllItems();
    void AddItem(const Item& item);
    const QList<Item>& Items() const { return m_items; }

    void setTheme(int theme) { m_theme = theme; }
    int theme() const { return m_theme; }
    // 0 (invisible) to 255 (opaque).
    void setTransparency(int alpha);
    int transparency() const { return m_transparency; }
    void setAnimation(Animation animation) { m_animation = animation; }
    void setAnimationDelay(int ms) { m_animationMs = ms; }
    void setShowDelay(int ms) { m_showMs = ms; }
    void setPopupSize(const QSize& size) { m_size = size; }

    // Shows the popup with its bottom-right corner at the point (screen pixels), replacing
    // one that is shown; it closes by itself after the show delay.
    void Show(const QPoint& bottomRight);
    void Close();

    // The label of an item, for tests; nullptr for an unknown id.
    QLabel* itemLabel(int id) const;

Q_SIGNALS:
    void ItemClick(int id);

private:
    QList<Item> m_items;
    QList<QLabel*> m_labels;
    QTimer* m_closeTimer;
    QPropertyAnimation* m_slide;
    int m_theme = 0;
    int m_transparency = 255;
    Animation m_animation = AnimationSlide;
    int m_animationMs = 250;
    int m_showMs = 10000;
    QSize m_size{215, 110};
};
