/*
 * Runs a table of the application's own links through the static check adMayOpenOwnLink and
 * compares each answer: track, artist and browser-page links pass, while a permission request, the
 * home page, the settings page and a link with no query are refused.
 */
#include "Classes/app/VQLAdHookup.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(VQLAdHookupTest, AdsOpenOnlyContentLinksOfTheApplication) {
    platform::TestEnvironment env;
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"varnello://www.varnello.net/?track_id=T1", true},
        {"varnello://www.varnello.net/?artist_id=A1", true},
        {"varnello://www.varnello.net/?page=browser&url=https%3A%2F%2Fads.example", true},
        {"varnello://www.varnello.net/?permissionRequest=microphone", false},
        {"varnello://www.varnello.net/?page=home_page&autolisten=1", false},
        {"varnello://www.varnello.net/", false},
        {"varnello://www.varnello.net/?page=settings", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VQLAdHookup::adMayOpenOwnLink(c.url), c.allowed) << c.url;
}
