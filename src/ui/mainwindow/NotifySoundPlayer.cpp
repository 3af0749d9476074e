/*
 * Makes the notice's sound player through the sound module's maker function and hands its
 * ownership to the caller.
 */
#include "ui/mainwindow/NotifySoundPlayer.h"

#include "app/ProgramModules.h"

std::unique_ptr<NotifySoundPlayer> NotifySoundPlayer::Make()
{
    using Maker = NotifySoundPlayer* (*)();
    // Looked up once; a failed lookup is kept too, so later calls return none without trying
    // again.
    static const auto maker = reinterpret_cast<Maker>(
        AppInit::ProgramModules::Entry(QStringLiteral("libvantrel_sound.so"), kNotifySoundPlayerSymbol));
    return std::unique_ptr<NotifySoundPlayer>(maker ? maker() : nullptr);
}
