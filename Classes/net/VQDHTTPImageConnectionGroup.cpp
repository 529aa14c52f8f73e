/*
 * Starts image loads through the base group and turns finished connections into decoded images.
 * loadImagesFromURLs passes its URLs one by one to loadImageFromURL. When a body has arrived,
 * connectionDidFinishLoading ends that connection with an error or hands the image to the
 * delegate.
 */
#include "Classes/net/VQDHTTPImageConnectionGroup.h"

#include "Classes/net/VQDHTTPImageConnectionGroupDelegate.h"
#include "platform/ui/Image.h"

platform::Result<std::string> VQDHTTPImageConnectionGroup::loadImageFromURL(const std::string& url) {
    return performHTTPRequestToURL(url, std::nullopt, timeoutDuration_, std::nullopt, std::nullopt);
}

VQDHTTPImageConnectionGroup::ImageLoads VQDHTTPImageConnectionGroup::loadImagesFromURLs(const std::vector<std::string>& urls,
                                                                                        bool continueOnErrors) {
    ImageLoads loads;
    for (const auto& url : urls) {
        auto started = loadImageFromURL(url);
        if (started) {
            loads.connectionIDs.push_back(*started);
            continue;
        }
        loads.lastError = started.error();
        if (!continueOnErrors) break;
        // With URLs a, b and c where b cannot start, the list is a's ID, the placeholder, c's ID;
        // without continueOnErrors it is a's ID alone.
        loads.connectionIDs.push_back(kVQDHTTPConnectionGroupConnectionIDNone);
    }
    return loads;
}

void VQDHTTPImageConnectionGroup::connectionDidFinishLoading(VQDURLConnection& connection) {
    auto keep = shared_from_this();
    auto held = connectionFor(connection);
    if (!held) return;
    if (held->dataReceived().empty()) {
        finishConnectionWithError(*held, errorFromVQDNetworkStatusCode(VQDNetworkStatusCodeNoImageData, held->requestURL()));
        return;
    }
    auto image = platform::Image::imageWithData(held->dataReceived());
    if (!image) {
        finishConnectionWithError(*held, errorFromVQDNetworkStatusCode(VQDNetworkStatusCodeBadImageData, held->requestURL()));
        return;
    }
    // Copied first, because the connection leaves the group before the delegate is told. A
    // delegate of the base type alone hears nothing of the image.
    std::string connectionID = held->connectionID();
    removeConnection(held);
    if (auto delegate = std::dynamic_pointer_cast<VQDHTTPImageConnectionGroupDelegate>(this->delegate()))
        delegate->connectionIDDidFinishWithImage(connectionID, *image);
}
