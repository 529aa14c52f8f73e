#include "platform/media/SndFileLibrary.h"

#include "platform/foundation/LazyLibrary.h"

#include <string>

namespace platform {
namespace {

constexpr const char* kSndFileLibrary = "libsndfile.so.1";

// Why the library gave no calls, for the error text of every file that then fails to open.
std::string& sndFileFailure() {
    static std::string why;
    return why;
}

SNDFILE* sndFileCannotOpen(const char*, int, SF_INFO*) { return nullptr; }
SNDFILE* sndFileCannotOpenVirtual(SF_VIRTUAL_IO*, int, SF_INFO*, void*) { return nullptr; }
const char* sndFileWhyNot(SNDFILE*) { return sndFileFailure().c_str(); }

SndFileLibrary loadSndFile() {
    static LazyLibrary library(kSndFileLibrary);
    SndFileLibrary c;
    Status opened = library.open();
    const bool complete = opened && library.bind(c.open, "sf_open") && library.bind(c.openVirtual, "sf_open_virtual") &&
                          library.bind(c.close, "sf_close") && library.bind(c.strerror, "sf_strerror") &&
                          library.bind(c.seek, "sf_seek") && library.bind(c.readfFloat, "sf_readf_float") &&
                          library.bind(c.readfShort, "sf_readf_short") && library.bind(c.writeShort, "sf_write_short") &&
                          library.bind(c.writefShort, "sf_writef_short");
    if (!complete) {
        sndFileFailure() =
            opened ? std::string(kSndFileLibrary) + " lacks a call the sound files use" : opened.error().description;
        // Only an open file reaches the other calls, and none opens.
        c = SndFileLibrary{};
        c.open = sndFileCannotOpen;
        c.openVirtual = sndFileCannotOpenVirtual;
        c.strerror = sndFileWhyNot;
    }
    return c;
}

} // namespace

const SndFileLibrary& SndFileLibrary::calls() {
    static const SndFileLibrary loaded = loadSndFile(); // made once, whichever thread asks first
    return loaded;
}

} // namespace platform
