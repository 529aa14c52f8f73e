/*
 * Turns the command line's sound options into a capture unit and a playback sink and installs them
 * in the session's audio unit. The two helpers only interpret the options; useSoundHardware opens
 * the devices, reports failures and registers the same hardware for audio units made elsewhere.
 */
#include "apps/varnello/run/SoundHardware.h"

#include "Classes/app/VQSession.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "platform/foundation/Error.h"
#include "platform/media/AudioIOUnit.h"
#include "platform/media/AudioSession.h"

#include <iostream>
#include <optional>

namespace {

// "default" names the system's default device.
std::optional<std::string> deviceName(const std::string& option) {
    return option == "default" ? std::nullopt : std::optional<std::string>(option);
}

// A file takes precedence over a device, and an empty factory means that neither was named. The
// lambdas hold their own copy of the path or name, as the factory is handed on and may be called
// after the request is gone.
platform::AudioIOUnit::CaptureFactory captureFactory(const ProgramRequest& request) {
    if (!request.inputFile.empty()) return [path = request.inputFile] { return platform::AudioCaptureUnit::fileDevice(path); };
    if (!request.inputDevice.empty())
        return [name = deviceName(request.inputDevice)] { return platform::AudioCaptureUnit::fromDevice(name); };
    return {};
}

// Has three outcomes: an error, a sink, or success holding a null pointer, which means that no
// output was named and the application's own stays.
platform::Result<std::shared_ptr<platform::AudioPlaybackSink>> playbackSink(const ProgramRequest& request) {
    // The program's --output-file, which play shares.
    const std::filesystem::path& file = request.play.outputFile;
    if (!file.empty() && !request.outputDevice.empty())
        return platform::Error("VarnelloErrorDomain", 2, "--output-file excludes --output-device");
    if (!file.empty()) return platform::AudioPlaybackSink::fileSink(file);
    if (!request.outputDevice.empty()) return platform::AudioPlaybackSink::deviceSink(deviceName(request.outputDevice));
    return std::shared_ptr<platform::AudioPlaybackSink>();
}

} // namespace

bool useSoundHardware(const ProgramRequest& request) {
    // Any other value leaves the record permission as it is.
    if (request.microphone == "denied" || request.microphone == "undetermined")
        platform::AudioSession::sharedInstance().setRecordPermission(
            request.microphone == "denied" ? platform::RecordPermission::Denied : platform::RecordPermission::Undetermined);
    auto io = VQSession::sharedInstance()->audioManager()->audioIO();
    auto capture = captureFactory(request);
    if (capture) {
        // The factory is called once here, so a device that cannot be opened is reported before
        // anything is installed.
        auto unit = capture();
        if (!unit) {
            std::cerr << "varnello: " << unit.error().description << '\n';
            return false;
        }
        io->setCaptureUnit(std::move(unit).value());
    }
    auto sink = playbackSink(request);
    if (!sink) {
        std::cerr << "varnello: " << sink.error().description << '\n';
        return false;
    }
    if (*sink) io->setPlaybackSink(*sink);
    // The sink may be null here, when only a microphone was named.
    if (capture) platform::AudioIOUnit::setHardware(std::move(capture), *sink);
    return true;
}
