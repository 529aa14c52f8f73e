#pragma once

#include "apps/varnello/request/ProgramRequest.h"

// Loads the application's library (next to the program) and runs a request in it. Kept out of
// the program itself so that help, version and device listing start without the user-interface
// libraries the application links.
class ApplicationLibrary {
public:
    static constexpr const char* kFileName = "libvarnello_run.so";

    // The request's exit code, or 1 when the library cannot be loaded.
    static int run(const ProgramRequest& request);
};
