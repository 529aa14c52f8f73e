#pragma once

// Installs the back ends of this area in the player coordinator's registry: the video site
// (type 3) and the recorded search (type 4). Main thread, before the coordinator first asks for a service.
class VQDPlayerServicesHookup {
public:
    static void install();
};
