#pragma once

#include <string>

// Device facts of the foundation library, from the platform's device stand-in.

// 1 for the pad idiom, 0 for any other; worked out once.
unsigned long deviceType_vqf();
bool userInterfaceIdiomPad();
bool userInterfaceIdiomIPhoneIPod();
// Model without spaces, "_", then the third-last and last characters of the machine
// identifier joined by "." ("iPhone_9.1"); "UNKNOWN" for a missing or too short identifier.
std::string deviceTypeAndModelString_vqf();
// Tablet hardware, whatever the interface idiom.
bool isIPad();

void resetDeviceTypeForTesting();
