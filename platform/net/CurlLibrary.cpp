/*
 * Opens libcurl at run time and fills a table with its functions, which callers use instead of
 * linked symbols. The first call to calls() builds the table, and later calls return the same one;
 * openInBackground makes that first call ahead of need. If the library does not open or a listed
 * function is not found, the process aborts, so no caller gets a half-filled table.
 */
#include "platform/net/private/CurlLibrary.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/LazyLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

constexpr const char* kCurlLibrary = "libcurl.so.4";

CurlLibrary loadCurl() {
    // Static, because the pointers copied into the returned struct must stay usable after this
    // function returns.
    static LazyLibrary library(kCurlLibrary);
    if (Status opened = library.open(); !opened) {
        std::fprintf(stderr, "%s\n", opened.error().description.c_str());
        std::abort();
    }
    CurlLibrary c;
    // The chain stops at the first name that fails to bind, leaving the later members unbound; the
    // check below therefore has to come before any use of them.
    const bool complete =
        library.bind(c.globalInit, "curl_global_init") && library.bind(c.free, "curl_free") &&
        library.bind(c.slistAppend, "curl_slist_append") && library.bind(c.slistFreeAll, "curl_slist_free_all") &&
        library.bind(c.easyInit, "curl_easy_init") && library.bind(c.easyCleanup, "curl_easy_cleanup") &&
        library.bind(c.easySetopt, "curl_easy_setopt") && library.bind(c.easyGetinfo, "curl_easy_getinfo") &&
        library.bind(c.easyPause, "curl_easy_pause") && library.bind(c.multiInit, "curl_multi_init") &&
        library.bind(c.multiSetopt, "curl_multi_setopt") && library.bind(c.multiAddHandle, "curl_multi_add_handle") &&
        library.bind(c.multiRemoveHandle, "curl_multi_remove_handle") &&
        library.bind(c.multiSocketAction, "curl_multi_socket_action") && library.bind(c.multiInfoRead, "curl_multi_info_read") &&
        library.bind(c.multiTimeout, "curl_multi_timeout") && library.bind(c.shareInit, "curl_share_init") &&
        library.bind(c.shareSetopt, "curl_share_setopt") && library.bind(c.shareCleanup, "curl_share_cleanup") &&
        library.bind(c.url, "curl_url") && library.bind(c.urlCleanup, "curl_url_cleanup") &&
        library.bind(c.urlSet, "curl_url_set") && library.bind(c.urlGet, "curl_url_get");
    if (!complete) {
        std::fprintf(stderr, "%s lacks a call URL loading uses\n", kCurlLibrary);
        std::abort();
    }
    // Once, before any handle is made by any thread.
    c.globalInit(CURL_GLOBAL_DEFAULT);
    return c;
}

} // namespace

const CurlLibrary& CurlLibrary::calls() {
    static const CurlLibrary loaded = loadCurl(); // made once, whichever thread asks first
    return loaded;
}

void CurlLibrary::openInBackground() {
    // A thread that needs the table while this is still loading waits in calls() for the static to
    // be finished.
    DispatchQueue::global()->async([] { (void)calls(); });
}

} // namespace platform
