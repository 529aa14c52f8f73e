#pragma once

// Hands the links tapped in web cards to the application's API hit, store and own-link
// requests, through the link-request manager.
class VQUWebLinkRoutingHookup {
public:
    static void install();
};
