#pragma once

// Installs what the info screens reach of the shell (footer links go to the session's link
// requests, help opens the in-app browser), the presenter of recognition results, and the info
// screens in the screen catalogue: "station" (station_id=) and "item-info" (track_id=, title=,
// artist=, image=). Main thread.
class VQUInfoScreensHookup {
public:
    static void install();
};
