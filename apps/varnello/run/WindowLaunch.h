#pragma once

#include "apps/varnello/request/ProgramRequest.h"

// `varnello` with no command: opens the application in a window with the request's sound
// hardware and runs it until the window is closed, then stops it as the platform does (resign,
// background, terminate). Without a display it says so in one line and gives exit code 2.
int runWindowLaunch(const ProgramRequest& request);
