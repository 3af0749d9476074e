#include "platform/ui/ImageManager.h"

#include <QPainter>

namespace {

// How much of a picture shows through when it is drawn faded.
constexpr qreal kFadedOpacity = 0.35;

QPixmap faded(const QPixmap& source)
{
    QPixmap out(source.size());
    out.setDevicePixelRatio(source.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setOpacity(kFadedOpacity);
    painter.drawPixmap(0, 0, source);
    return out;
}

} // namespace

ImageManager::ImageManager(const QString& folder) : m_folder(folder) {}

QPixmap ImageManager::pixmap(int iconId) const
{
    const auto cached = m_cache.constFind(iconId);
    if (cached != m_cache.constEnd())
        return *cached;
    QPixmap picture(QStringLiteral("%1/%2.png").arg(m_folder).arg(iconId));
    m_cache.insert(iconId, picture);
    return picture;
}

void ImageManager::AddIcon(int iconId, const QPixmap& picture)
{
    m_cache.insert(iconId, picture);
    m_icons.remove(iconId);
    m_fadedIcons.remove(iconId);
}

bool ImageManager::contains(int iconId) const
{
    return !pixmap(iconId).isNull();
}

QIcon ImageManager::icon(int iconId, bool fadedIcons) const
{
    QHash<int, QIcon>& made = fadedIcons ? m_fadedIcons : m_icons;
    const auto found = made.constFind(iconId);
    if (found != made.constEnd())
        return *found;
    const QPixmap picture = pixmap(iconId);
    QIcon icon;
    if (!picture.isNull()) {
        icon = QIcon(picture);
        if (fadedIcons)
            icon.addPixmap(faded(picture), QIcon::Disabled);
    }
    made.insert(iconId, icon);
    return icon;
}
