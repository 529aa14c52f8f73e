#pragma once

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"

// The one table of registered defaults, registered at launch before anything reads them.
// Values given by the server or the settings screens override them; keys that must read as
// unset until stored (such as "locShareEnabled") are deliberately absent. Credentials are not
// built in: their keys register empty and the session document supplies them.
class PRVRegisteredDefaults {
public:
    static const platform::Dictionary& registeredDefaults();
    static void registerDefaults(platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults());
};
