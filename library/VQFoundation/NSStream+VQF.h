#pragma once

#include "platform/foundation/BoundStreamPair.h"

#include <cstddef>
#include <memory>

// A bound pair of streams: bytes written to *outputStream are read from *inputStream through a
// buffer of bufferSize bytes. At least one destination must be given and bufferSize must not
// be 0; the HTTP connection streams request bodies through it.
void createBoundInputStream(std::shared_ptr<platform::BoundStreamPair::InputStream>* inputStream,
                            std::shared_ptr<platform::BoundStreamPair::OutputStream>* outputStream, std::size_t bufferSize);
