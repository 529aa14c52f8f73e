#pragma once

// Installs the sign-in and create-account flow: the links to its pages (signed out only), its
// screens by name, and what the sign-in manager and the account card read from above them.
// Main thread.
class VQUAccountFlowHookup {
public:
    static void install();
};
