/*
 * Declares the account subcommand and its actions, and turns the one chosen into fields of
 * request. The action helper gives each a callback that sets the command and the action's name,
 * while the options write their values straight into request. Nothing is carried out here. request
 * is held by reference and must outlive the parse.
 */
#include "apps/varnello/AccountCommand.h"

void addAccountCommand(CLI::App& app, ProgramRequest& request) {
    auto& options = request.account;
    auto* account =
        app.add_subcommand("account", "The own account on the server; passwords are asked for, never given as arguments");
    account->require_subcommand(1);
    // Set before the actions are added, because a CLI11 subcommand copies this setting from its
    // parent when it is created.
    account->fallthrough(); // --password-stdin may follow the action
    account->add_flag("--password-stdin", request.passwordStdin, "Read passwords from standard input, one a line");
    const auto action = [&](const char* name, const char* help) {
        auto* sub = account->add_subcommand(name, help);
        // The callback keeps the pointer, not the text, so name must be a string literal or live
        // as long as the parser.
        sub->callback([&request, name] {
            request.command = ProgramRequest::Command::Account;
            request.account.action = name;
        });
        return sub;
    };
    action("status", "Show whether an account is signed in");
    action("login", "Sign in with an e-mail address and password")->add_option("EMAIL", options.email)->required();
    action("social", "Sign in through the social network (its consent dialog), creating an account when it has none");
    action("logout", "Sign out");
    action("refresh", "Fetch the account again");
    auto* reg = action("register", "Create an account and sign in to it");
    reg->add_option("EMAIL", options.email)->required();
    reg->add_option("--name", options.name, "Display name")->required();
    action("forgot", "Ask for a password reset mail")->add_option("EMAIL", options.email)->required();
    auto* update = action("update", "Change the display name or e-mail address");
    update->add_option("--name", options.name, "New display name");
    // Goes to newEmail, not to the email field that the positional EMAIL arguments fill.
    update->add_option("--email", options.newEmail, "New e-mail address");
    action("password", "Change the password");
    action("email", "Change the e-mail address (asks for the password)")->add_option("EMAIL", options.email)->required();
    action("consent", "Answer the privacy-consent question: accept records it, decline signs out")
        ->add_option("ANSWER", options.consent)
        ->required()
        ->check(CLI::IsMember({"accept", "decline"}));
    action("delete", "Delete the account on the server (asks first)")->add_flag("--yes", request.yes, "Delete without asking");
}
