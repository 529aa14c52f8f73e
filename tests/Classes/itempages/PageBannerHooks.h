#pragma once

#include "Classes/app/VQLAdHookup.h"
#include "Classes/ui/VQUAdHost.h"

// The application's maker of a page's own banner, for as long as the test runs; no other ad
// hooks, so pages get no ad source.
struct PageBannerHooks {
    PageBannerHooks() {
        VQUAdHooks hooks;
        hooks.makeCustomBanner = &VQLAdHookup::customBanner;
        VQUAdHooks::install(hooks);
    }
    ~PageBannerHooks() { VQUAdHooks::install({}); }
    PageBannerHooks(const PageBannerHooks&) = delete;
    PageBannerHooks& operator=(const PageBannerHooks&) = delete;
};
