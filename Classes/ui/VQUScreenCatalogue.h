#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The screens the application can be asked to show by name (`varnello screen NAME`): each name
// has an opener that navigates the launched application to its screen and gives back how to
// tell when the screen is ready to be drawn. Areas register their screens through the hookup
// that the launch installs, so this lowest area knows none of them. Main thread only.
class VQUScreenCatalogue {
public:
    using Parameters = std::map<std::string, std::string>;
    // True once the screen is on screen and has everything it waits for.
    using ReadyCheck = std::function<bool()>;
    // Navigates to the screen; no check when the screen cannot be opened (a missing parameter).
    using Opener = std::function<std::optional<ReadyCheck>(const Parameters&)>;

    static VQUScreenCatalogue& sharedInstance();
    static void resetForTesting();

    // A second registration under a name replaces the first.
    void registerScreen(const std::string& name, Opener opener);
    bool hasScreen(const std::string& name) const { return openers_.count(name) != 0; }
    // What a screen that cannot open without parameters needs, as the user types it
    // ("track_id=ID"); said when it is opened without them.
    void describeParameters(const std::string& name, std::string usage) { usages_[name] = std::move(usage); }
    std::optional<std::string> parameterUsage(const std::string& name) const;
    // In name order.
    std::vector<std::string> names() const;
    // Screens named "dev-..." show one kind of view with sample content for the developers; they
    // are listed apart from the application's screens.
    static bool isDeveloperDemo(const std::string& name) { return name.starts_with("dev-"); }
    // Absent for a name nothing registered.
    std::optional<ReadyCheck> open(const std::string& name, const Parameters& parameters);

    // A screen that finds, while it opens, that it can never be ready says why here; the
    // command ends at once with the reason. Cleared by open(). Main thread.
    void cannotBeReady(std::string reason) { blocked_ = std::move(reason); }
    const std::optional<std::string>& blockedReason() const { return blocked_; }

    // "KEY=VALUE" words into parameters; absent when a word has no "=" or an empty key.
    static std::optional<Parameters> parseParameters(const std::vector<std::string>& words);

private:
    std::map<std::string, Opener> openers_;
    std::map<std::string, std::string> usages_;
    std::optional<std::string> blocked_;
};
