#pragma once

// The spotter stops only on programming errors; these checks stay on in release builds because
// a violated one would otherwise read or write outside a buffer.

#include <cstdio>
#include <cstdlib>

#define SPOTTER_CHECK(cond)                                                                                                      \
    do {                                                                                                                         \
        if (!(cond)) {                                                                                                           \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #cond);                                    \
            std::abort();                                                                                                        \
        }                                                                                                                        \
    } while (0)
