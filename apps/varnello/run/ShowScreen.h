#pragma once

#include "apps/varnello/request/ProgramRequest.h"

// Runs `varnello screen`: 0 drawn, 1 unknown name (the names go to stderr), 2 not opened in
// time or not written.
int runShowScreen(const ProgramRequest::Screen& request);
