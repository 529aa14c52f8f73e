#pragma once

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/alternative.h>
#include <avahi-common/domain.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

namespace platform {

// Private to platform/net: the Avahi client's calls, its library (with the D-Bus client it
// needs) opened the first time multicast DNS is asked for instead of linked, so that a program
// that never publishes or browses maps none of it. Safe to use from any thread.
struct AvahiLibrary {
    decltype(&avahi_address_snprint) addressSnprint = nullptr;
    decltype(&avahi_alternative_service_name) alternativeServiceName = nullptr;
    decltype(&avahi_client_free) clientFree = nullptr;
    decltype(&avahi_client_get_host_name) clientGetHostName = nullptr;
    decltype(&avahi_client_new) clientNew = nullptr;
    decltype(&avahi_entry_group_add_service_strlst) entryGroupAddServiceStrlst = nullptr;
    decltype(&avahi_entry_group_commit) entryGroupCommit = nullptr;
    decltype(&avahi_entry_group_free) entryGroupFree = nullptr;
    decltype(&avahi_entry_group_new) entryGroupNew = nullptr;
    decltype(&avahi_entry_group_update_service_txt_strlst) entryGroupUpdateServiceTxtStrlst = nullptr;
    decltype(&avahi_free) free = nullptr;
    decltype(&avahi_record_browser_free) recordBrowserFree = nullptr;
    decltype(&avahi_record_browser_new) recordBrowserNew = nullptr;
    decltype(&avahi_service_browser_free) serviceBrowserFree = nullptr;
    decltype(&avahi_service_browser_new) serviceBrowserNew = nullptr;
    decltype(&avahi_service_name_join) serviceNameJoin = nullptr;
    decltype(&avahi_service_resolver_free) serviceResolverFree = nullptr;
    decltype(&avahi_service_resolver_new) serviceResolverNew = nullptr;
    decltype(&avahi_string_list_free) stringListFree = nullptr;
    decltype(&avahi_string_list_parse) stringListParse = nullptr;
    decltype(&avahi_string_list_serialize) stringListSerialize = nullptr;
    decltype(&avahi_threaded_poll_free) threadedPollFree = nullptr;
    decltype(&avahi_threaded_poll_get) threadedPollGet = nullptr;
    decltype(&avahi_threaded_poll_lock) threadedPollLock = nullptr;
    decltype(&avahi_threaded_poll_new) threadedPollNew = nullptr;
    decltype(&avahi_threaded_poll_start) threadedPollStart = nullptr;
    decltype(&avahi_threaded_poll_stop) threadedPollStop = nullptr;
    decltype(&avahi_threaded_poll_unlock) threadedPollUnlock = nullptr;

    // The calls; null when the library or one of its calls is missing (then no daemon is used).
    static const AvahiLibrary* open();
    // The calls once open() has given them.
    static const AvahiLibrary& opened();
};

inline const AvahiLibrary& avahi() { return AvahiLibrary::opened(); }

} // namespace platform
