#pragma once

#include <QString>

#include <memory>

// The player of the mail notice's sound. It is made by the sound module
// ("libvantrel_sound.so" among the program's modules, src/ui/mainwindow/sound/), so that Qt
// Multimedia and the sound server's libraries load with the first notice that sounds, never
// with a start.
class NotifySoundPlayer
{
public:
    enum class Status
    {
        Loading,
        Ready,
        Failed
    };

    virtual ~NotifySoundPlayer() = default;

    // Plays the sound file; a missing file plays nothing.
    virtual void Play(const QString& file) = 0;
    virtual QString File() const = 0;
    virtual Status State() const = 0;

    // A player from the module; none (logged once) when the module cannot be loaded.
    static std::unique_ptr<NotifySoundPlayer> Make();
};

// The module's one entry: NotifySoundPlayer* vantrel_make_notify_sound_player(), the new player.
inline constexpr char kNotifySoundPlayerSymbol[] = "vantrel_make_notify_sound_player";
