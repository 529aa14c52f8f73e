#pragma once

namespace platform {
class Button;
}

// Told of a tap on a tab of the social feed's title row.
class VQUSocialFeedDelegate {
public:
    virtual ~VQUSocialFeedDelegate() = default;
    virtual void facebookBtnTapped(platform::Button* sender) = 0;
    virtual void twitterBtnTapped(platform::Button* sender) = 0;
};
