#pragma once

#include "Classes/ui/PeravoInstalledService.h"

#include <memory>

// What the shell asks of the player coordinator, which installs itself here once it exists.
// Until then nothing is reported playing.
class PeravoPlayerStatus : public PeravoInstalledService<PeravoPlayerStatus> {
public:
    virtual ~PeravoPlayerStatus() = default;

    // The coordinator's player state: 1 idle, 2 stopped, 3 loading, 4 playing, 5 paused.
    virtual int playerState() const = 0;
    // Whether anything plays now (a session never times out under playing audio).
    virtual bool isPlaying() const = 0;
};
