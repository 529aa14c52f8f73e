#pragma once

#include <sndfile.h>

namespace platform {

// libsndfile's calls, its library (with the FLAC, Vorbis, Opus and MP3 codecs it needs) opened
// on the first sound file read or written instead of linked, so that a program that reads no
// sound maps none of them. Without the library, or with one that lacks a call, every file fails
// to open and the error text says why. Safe to use from any thread.
struct SndFileLibrary {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) strerror = nullptr;
    decltype(&sf_seek) seek = nullptr;
    decltype(&sf_readf_float) readfFloat = nullptr;
    decltype(&sf_readf_short) readfShort = nullptr;
    decltype(&sf_write_short) writeShort = nullptr;
    decltype(&sf_writef_short) writefShort = nullptr;

    static const SndFileLibrary& calls();
};

inline const SndFileLibrary& sndfile() { return SndFileLibrary::calls(); }

} // namespace platform
