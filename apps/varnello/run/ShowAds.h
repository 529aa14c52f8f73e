#pragma once

#include "Classes/app/VQCommandIO.h"
#include "apps/varnello/request/ProgramRequest.h"

// Runs `varnello ads`: launches the application, pushes a screen that hosts an ad source for
// the zone, prints the zone's switch, the fetch, each attempt's log, the source's messages, and
// draws the screen when asked. 0 an ad shown, 1 none, 2 fetch failed or not done in time.
int runShowAds(const ProgramRequest::Ads& request, VQCommandIO& io);
