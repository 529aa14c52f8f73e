/*
 * Loads the Avahi client library at run time and binds the functions the program needs into one
 * table of pointers. The load is tried once per process, and its outcome, a complete table or
 * nothing, stays in a static that both accessors read. Code asks open() first and takes a null
 * answer as no Avahi on this system; opened() is for code that runs after that answer was good.
 */
#include "platform/net/private/AvahiLibrary.h"

#include "platform/foundation/LazyLibrary.h"

#include <cassert>
#include <optional>

namespace platform {
namespace {

std::optional<AvahiLibrary> loadAvahi() {
    // The common library comes with the client's and its calls are found through it.
    static LazyLibrary library("libavahi-client.so.3");
    // A system without the library ends here, with the same empty result as one where a function
    // is missing.
    if (!library.open()) return std::nullopt;
    AvahiLibrary c;
    // The chain stops at the first name that is not found and leaves the later pointers unbound,
    // so a partly filled table must not leave this function.
    const bool complete =
        library.bind(c.addressSnprint, "avahi_address_snprint") &&
        library.bind(c.alternativeServiceName, "avahi_alternative_service_name") &&
        library.bind(c.clientFree, "avahi_client_free") && library.bind(c.clientGetHostName, "avahi_client_get_host_name") &&
        library.bind(c.clientNew, "avahi_client_new") &&
        library.bind(c.entryGroupAddServiceStrlst, "avahi_entry_group_add_service_strlst") &&
        library.bind(c.entryGroupCommit, "avahi_entry_group_commit") &&
        library.bind(c.entryGroupFree, "avahi_entry_group_free") && library.bind(c.entryGroupNew, "avahi_entry_group_new") &&
        library.bind(c.entryGroupUpdateServiceTxtStrlst, "avahi_entry_group_update_service_txt_strlst") &&
        library.bind(c.free, "avahi_free") && library.bind(c.recordBrowserFree, "avahi_record_browser_free") &&
        library.bind(c.recordBrowserNew, "avahi_record_browser_new") &&
        library.bind(c.serviceBrowserFree, "avahi_service_browser_free") &&
        library.bind(c.serviceBrowserNew, "avahi_service_browser_new") &&
        library.bind(c.serviceNameJoin, "avahi_service_name_join") &&
        library.bind(c.serviceResolverFree, "avahi_service_resolver_free") &&
        library.bind(c.serviceResolverNew, "avahi_service_resolver_new") &&
        library.bind(c.stringListFree, "avahi_string_list_free") && library.bind(c.stringListParse, "avahi_string_list_parse") &&
        library.bind(c.stringListSerialize, "avahi_string_list_serialize") &&
        library.bind(c.threadedPollFree, "avahi_threaded_poll_free") &&
        library.bind(c.threadedPollGet, "avahi_threaded_poll_get") &&
        library.bind(c.threadedPollLock, "avahi_threaded_poll_lock") &&
        library.bind(c.threadedPollNew, "avahi_threaded_poll_new") &&
        library.bind(c.threadedPollStart, "avahi_threaded_poll_start") &&
        library.bind(c.threadedPollStop, "avahi_threaded_poll_stop") &&
        library.bind(c.threadedPollUnlock, "avahi_threaded_poll_unlock");
    if (!complete) return std::nullopt;
    return c;
}

// A failed load is kept too: installing Avahi while the program runs changes nothing until a
// restart.
const std::optional<AvahiLibrary>& loadedAvahi() {
    static const std::optional<AvahiLibrary> loaded = loadAvahi(); // made once, whichever thread asks first
    return loaded;
}

} // namespace

// The pointer leads into the static, so callers may keep it and must not free it.
const AvahiLibrary* AvahiLibrary::open() {
    const auto& loaded = loadedAvahi();
    return loaded ? &*loaded : nullptr;
}

const AvahiLibrary& AvahiLibrary::opened() {
    const auto& loaded = loadedAvahi();
    // The dereference below is undefined on an empty optional, and a build with NDEBUG drops this
    // check.
    assert(loaded);
    return *loaded;
}

} // namespace platform
