#pragma once

#include "apps/varnello/request/ProgramRequest.h"

namespace CLI {
class App;
}

// `varnello ads ZONE [--type banner|tile] [KEY=VALUE...] [--png FILE]`: hosts the zone's ad on a
// headless screen and tells what happened; exit code 0 an ad shown, 1 none (zone switched off,
// no ads, all failed), 2 the ads could not be fetched in time.
void addAdsCommand(CLI::App& app, ProgramRequest& request);
