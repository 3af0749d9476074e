#include "ui/mainwindow/NotifySoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

// The notice's sound through Qt Multimedia's sound effect: the file is decoded once and
// played without delay.
class SoundEffectPlayer : public NotifySoundPlayer
{
public:
    void Play(const QString& file) override
    {
        m_effect.setSource(QUrl::fromLocalFile(file));
        m_effect.play();
    }

    QString File() const override { return m_effect.source().toLocalFile(); }

    Status State() const override
    {
        switch (m_effect.status()) {
        case QSoundEffect::Ready:
            return Status::Ready;
        case QSoundEffect::Error:
            return Status::Failed;
        case QSoundEffect::Null:
        case QSoundEffect::Loading:
            break;
        }
        return Status::Loading;
    }

private:
    QSoundEffect m_effect;
};

} // namespace

extern "C" Q_DECL_EXPORT NotifySoundPlayer* vantrel_make_notify_sound_player()
{
    return new SoundEffectPlayer;
}
