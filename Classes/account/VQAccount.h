#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <string>

// What the device remembers of one of the user's accounts: type 1 the own account, 2 the
// social sign-in account. Archived under the field names; the pictures are loaded again.
class VQAccount : public platform::Archivable {
public:
    enum Type : int { Varnello = 1, Facebook = 2 };

    explicit VQAccount(int type = 0) : type(type) {}

    int type = 0;
    std::optional<std::string> name;
    std::optional<std::string> emailAddress;
    std::optional<std::string> birthyear;
    std::optional<std::string> postalCode;
    std::optional<std::string> gender;
    bool isPasswordAuthorized = false;
    bool isFacebookAuthorized = false;
    std::optional<std::string> profileImgURLStr;
    std::optional<std::string> coverImgURLStr;
    std::shared_ptr<const platform::Image> profileImage;
    std::shared_ptr<const platform::Image> coverImage;

    // Clears the profile; keeps the type and the two authorisation flags.
    virtual void reset();
    virtual std::string description() const;

    std::string className() const override { return "VQAccount"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
