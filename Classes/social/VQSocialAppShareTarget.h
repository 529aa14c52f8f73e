#pragma once

#include "Classes/account/VQSocialNetwork.h"

#include <string>

// A target that hands the share to a messaging app by opening the app's URL scheme with the
// text: no account, no server call. Available exactly when the app is installed.
class VQSocialAppShareTarget : public VQSocialNetworkWithoutAccount {
public:
    // Every byte of the UTF-8 text as "%XX", letters and digits included.
    static std::string percentEncodeEveryByte(const std::string& text);

    int type() const override { return type_; }
    bool isSupported() const override;
    bool isAuthorizedForRegistration() const override { return isAuthorizedForRegistration_; }
    void setIsAuthorizedForRegistration(bool authorized) { isAuthorizedForRegistration_ = authorized; }
    bool isAuthorizedForShare() const override { return isSupported(); }
    // Opens the app; a text that forms no URL, or an app that does not open it, gives error 4.
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;

    // The URL a share opens.
    virtual std::string shareURL(const VQShareObject& shareObject) const = 0;

protected:
    VQSocialAppShareTarget(int type, std::string probeURL) : type_(type), probeURL_(std::move(probeURL)) {}
    // The message, one space when there is one, and the link, every byte encoded.
    static std::string encodedMessageAndLink(const VQShareObject& shareObject, const char* section);

private:
    int type_;
    std::string probeURL_;
    bool isAuthorizedForRegistration_ = false;
};
