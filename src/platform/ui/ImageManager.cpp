#include "platform/ui/ImageManager.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>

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

QIcon iconOf(const QPixmap& picture, bool fadedIcons)
{
    if (picture.isNull())
        return QIcon();
    QIcon icon(picture);
    if (fadedIcons)
        icon.addPixmap(faded(picture), QIcon::Disabled);
    return icon;
}

// An icon whose picture file is read the first time it is drawn or measured: the bars and menus
// get every icon when they are built, at start-up, but a menu's pictures show only when it
// opens. Copies share the icon once made.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine(const QString& file, bool fadedIcons) : m_state(std::make_shared<State>())
    {
        m_state->file = file;
        m_state->fadedIcons = fadedIcons;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }
    // Made only for a picture that is there: asking must not read it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct State
    {
        QString file;
        bool fadedIcons = false;
        std::optional<QIcon> icon;
    };

    const QIcon& made() const
    {
        if (!m_state->icon)
            m_state->icon = iconOf(QPixmap(m_state->file), m_state->fadedIcons);
        return *m_state->icon;
    }

    std::shared_ptr<State> m_state;
};

} // namespace

ImageManager::ImageManager(const QString& folder) : m_folder(folder) {}

QString ImageManager::fileOf(int iconId) const
{
    return QStringLiteral("%1/%2.png").arg(m_folder).arg(iconId);
}

void ImageManager::AddIcon(int iconId, const QPixmap& picture)
{
    m_added.insert(iconId, picture);
    m_icons.remove(iconId);
    m_fadedIcons.remove(iconId);
}

bool ImageManager::contains(int iconId) const
{
    return m_added.contains(iconId) ? !m_added.value(iconId).isNull() : QFileInfo::exists(fileOf(iconId));
}

QIcon ImageManager::icon(int iconId, bool fadedIcons) const
{
    QHash<int, QIcon>& made = fadedIcons ? m_fadedIcons : m_icons;
    const auto found = made.constFind(iconId);
    if (found != made.constEnd())
        return *found;
    QIcon icon;
    if (const auto added = m_added.constFind(iconId); added != m_added.constEnd())
        icon = iconOf(*added, fadedIcons);
    else if (const QString file = fileOf(iconId); QFileInfo::exists(file))
        icon = QIcon(new DeferredIconEngine(file, fadedIcons));
    made.insert(iconId, icon);
    return icon;
}
