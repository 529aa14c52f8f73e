/*
 * Opens capture units and playback sinks by name and by default, and compares the outcome with
 * what the device list says about this machine.
 */
#include "platform/media/SoundDevices.h"
#include "platform/media/AudioCaptureUnit.h"
#include "platform/media/AudioPlaybackSink.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

// Runs on machines with and without sound hardware (CI has none): what must hold either way.
TEST(SoundDevices, ChoosesByNameOrDefaultAndFailsClearlyWithoutOne) {
    auto sound = SoundSystem::open();
    ASSERT_TRUE(sound) << sound.error().description;
    auto devices = (*sound)->devices();
    // The list decides what to expect below, so the same checks hold with or without hardware.
    const bool hasInput = std::any_of(devices.begin(), devices.end(), [](auto& d) { return d.isDefaultInput; });
    const bool hasOutput = std::any_of(devices.begin(), devices.end(), [](auto& d) { return d.isDefaultOutput; });

    // The control character keeps the name from matching a real device. A name that is not found
    // gives NoSuchDevice even where there are no devices at all, while asking for the default
    // there gives NoDevice.
    auto missing = AudioCaptureUnit::fromDevice(std::string("no such device \x01"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain, SoundSystem::kErrorDomain);
    EXPECT_EQ(missing.error().code, SoundSystem::NoSuchDevice);
    EXPECT_NE(missing.error().description.find("no such device"), std::string::npos);
    auto missingSink = AudioPlaybackSink::deviceSink(std::string("no such device \x01"));
    ASSERT_FALSE(missingSink);
    EXPECT_EQ(missingSink.error().code, SoundSystem::NoSuchDevice);

    auto byDefault = AudioCaptureUnit::fromDevice();
    EXPECT_EQ(byDefault.ok(), hasInput);
    if (byDefault) {
        EXPECT_TRUE((*byDefault)->device()->isDefaultInput);
        EXPECT_GT((*byDefault)->sampleRate(), 0u);
    } else {
        EXPECT_EQ(byDefault.error().code, SoundSystem::NoDevice);
        EXPECT_EQ(byDefault.error().description, "no sound input device on this machine");
    }
    auto sink = AudioPlaybackSink::deviceSink();
    EXPECT_EQ(sink.ok(), hasOutput);
    if (!sink) {
        EXPECT_EQ(sink.error().code, SoundSystem::NoDevice);
    }

    // A device found by its name is that device.
    for (const SoundDevice& d : devices) {
        // Devices that only play cannot serve a capture unit and are skipped. One successful
        // opening is enough, and with no inputs the loop checks nothing.
        if (d.inputChannels > 0) {
            auto named = AudioCaptureUnit::fromDevice(d.name);
            ASSERT_TRUE(named) << d.name;
            EXPECT_EQ((*named)->device()->name, d.name);
            break;
        }
    }
}
