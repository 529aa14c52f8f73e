#pragma once

#include "Classes/app/VQCommandIO.h"

#include <functional>
#include <optional>
#include <string>

// `varnello account ACTION`: the own account against the server, through an own-account
// controller of the launched application. Passwords come from the reader (a terminal with
// echo off, or standard input), never from arguments, and are never printed. Exit 0 done,
// 1 refused (the controller error's text), 2 transport failure.
class VQAccountCommand {
public:
    struct Options {
        std::string action;  // status login social logout refresh register forgot update password email consent delete
        std::string email{}; // login, register, forgot, email
        std::optional<std::string> name{};     // register, update
        std::optional<std::string> newEmail{}; // update
        std::string consent{};                 // consent: "accept" or "decline" (signs out)
    };
    // Asks for one password with the given prompt; none when there is none to read.
    using PasswordReader = std::function<std::optional<std::string>(const std::string& prompt)>;

    static constexpr double kMaximumWait = 60;

    static int run(const Options& options, const PasswordReader& readPassword, VQCommandIO& io);
};
