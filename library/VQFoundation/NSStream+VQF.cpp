#include "library/VQFoundation/NSStream+VQF.h"

void createBoundInputStream(std::shared_ptr<platform::BoundStreamPair::InputStream>* inputStream,
                            std::shared_ptr<platform::BoundStreamPair::OutputStream>* outputStream, std::size_t bufferSize) {
    platform::BoundStreamPair::getBoundStreams(bufferSize, inputStream, outputStream);
}
