#pragma once

#include "Classes/app/VQCommandIO.h"

// `varnello favorites [--mail]`: lists the favourites in display order (kind, then newest
// first) with their description; with --mail it mails them as the application does and prints
// the message file written to the outbox. Exit 0, 2 when the favourites cannot be read or the
// message cannot be written.
class VQFavoritesCommand {
public:
    static int run(bool mail, VQCommandIO& io);
};
