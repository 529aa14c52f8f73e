#pragma once

#include <functional>

// The home page's listen action: the raised Home tab tapped again on the home page (or held),
// which submits the own link "...?page=home_page&autolisten=1". It records from the audio
// manager's microphone and streams to the search host, with the listening screen over the page
// from the tap on; the answer opens its page (closing the screen) and lands in the history, as a
// recognition from the command line does. Without microphone permission it asks for it; without
// a microphone the screen says so and no search is made. One search at a time: a tap while one
// runs changes nothing. The wake phrase is off while a search listens and on again once it has
// settled, through the switch the voice assistant's hookup gives (the shell has no assistant of
// its own). Installed at launch; main thread.
class VQUListenRoute {
public:
    static void install();
    static void setHotPhraseSwitch(std::function<void(bool enable)> setEnableHotPhrase);
};
