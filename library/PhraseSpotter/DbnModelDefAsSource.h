#pragma once

// The compiled-in class counts and output-to-class map.
class DbnModelDefAsSource {
public:
    static int numTriphoneSenones();
    static int numFillerSenones();
    static int mapLength();
    static const int* map();
};
