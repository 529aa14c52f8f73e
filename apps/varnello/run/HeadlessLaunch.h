#pragma once

#include "apps/varnello/request/ProgramRequest.h"

// Launches the application headless with the request's sound hardware, lists its launch steps
// and stops it.
int runHeadlessLaunch(const ProgramRequest& request);
