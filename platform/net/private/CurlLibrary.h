#pragma once

#include <curl/curl.h>

namespace platform {

// Private to the foundation library (URL loading and URLComponents): libcurl's calls, its library
// opened on the first use instead of linked, so that a program that loads no URL maps neither it
// nor the many libraries it needs (HTTP/2, SSH, LDAP, Kerberos, IDN, ...). A launch starts the
// opening on another thread early (openInBackground), so that it loads beside the launch's own
// work; a thread started meanwhile waits for it, as the loader holds its lock through a load.
// Safe to use from any thread.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_pause) easyPause = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_timeout) multiTimeout = nullptr;
    decltype(&curl_share_init) shareInit = nullptr;
    decltype(&curl_share_setopt) shareSetopt = nullptr;
    decltype(&curl_share_cleanup) shareCleanup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;

    // The calls, the library opened (and initialised) the first time any thread asks. Without the
    // library, or with one that lacks a call, no URL can be loaded: the process ends with the
    // loader's reason, as it did when the library was linked.
    static const CurlLibrary& calls();
    // Starts opening the library on a thread of the global queue and returns at once.
    static void openInBackground();
};

inline const CurlLibrary& curl() { return CurlLibrary::calls(); }

} // namespace platform
