/*
 * Declares a row for one user that is reused under its class name; setUser both fills the labels
 * and changes the row's frame height.
 */
#pragma once

#include "Classes/pages/VQUDarkTableCell.h"

#include "platform/ui/Label.h"

class PeravoUser;

// A user's name and home town, the row growing to fit them; it takes no touches. Main thread.
class UserInfoTableCell : public VQUDarkTableCell {
public:
    static constexpr const char* kClassName = "UserInfoTableCell";

    UserInfoTableCell();
    std::string className() const override { return kClassName; }
    static std::shared_ptr<UserInfoTableCell> initWithUser(const std::shared_ptr<PeravoUser>& user);
    static const char* reuseIdentifier() { return kClassName; }
    // A fixed figure that does not follow the text, unlike the frame height that setUser works
    // out.
    double preferredHeight() const override { return 120; }

    const std::shared_ptr<PeravoUser>& user() const { return user_; }
    void setUser(const std::shared_ptr<PeravoUser>& user);
    const std::shared_ptr<platform::Label>& usernameLabel() const { return usernameLabel_; }
    const std::shared_ptr<platform::Label>& hometownLabel() const { return hometownLabel_; }

protected:
    void setupSubviews() override;

private:
    std::shared_ptr<PeravoUser> user_;
    // Both labels are null until setupSubviews has run, so setUser must not be called earlier.
    std::shared_ptr<platform::Label> usernameLabel_;
    std::shared_ptr<platform::Label> hometownLabel_;
};
