/*
 * Defines the player state's out-of-line constructor and destructor, creates its remote control on
 * the session bus on first use, and clears the counted flag.
 */
#include "PlayerZustand.h"

#include "platform/MprisPlayer.h"

#include <QFile>

PlayerZustand::PlayerZustand() = default;
PlayerZustand::~PlayerZustand() = default;

MprisPlayer& Fernsteuerung(PlayerZustand& z)
{
    if (!z.fernsteuerung)
        z.fernsteuerung = std::make_unique<MprisPlayer>(QDBusConnection::sessionBus());
    return *z.fernsteuerung;
}

void PlayerTitelGezähltLöschen(PlayerZustand& z)
{
    z.StatistikErledigt = false;
}
