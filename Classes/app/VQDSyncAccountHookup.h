#pragma once

// Lets the sync user follow the own account: the sync user controller reads the signed-in
// account's user ID, and hears of every sign-in and sign-out. Installs the centre's listener and
// user makers too, so installing comes before anything makes the centre (a store's set-down,
// the migration's pause). Main thread.
class VQDSyncAccountHookup {
public:
    static void install();
    // The centre's user follows the account and no transition runs: a command may end.
    static bool isSettled();
};
