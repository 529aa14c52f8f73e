#pragma once

#include "Classes/app/VQCommandIO.h"

#include <unistd.h>

#include <iostream>

// The program's streams and waiter for a command.
inline VQCommandIO programIO() {
    return VQCommandIO{std::cout, std::cerr, &VQCommandIO::runMainLoopUntil, ::isatty(STDERR_FILENO) == 1};
}
