/*
 * Binds the `page` arguments straight to the request's page options, so the parse fills them in
 * and the callback has only to select the command. Nothing is looked up, fetched or drawn here.
 */
#include "apps/varnello/PageCommand.h"

#include "apps/varnello/request/OutputFileCheck.h"

#include <CLI/CLI.hpp>

void addPageCommand(CLI::App& app, ProgramRequest& request) {
    // A reference, not a copy: the parser writes through it after this function has returned, so
    // the request must outlive the parse.
    VQFPageReport::Options& options = request.page;
    auto* page = app.add_subcommand("page", "Show a page of the page map: entry, template, fetch query and its cards");
    page->add_option("name", options.pageName, "Page name, as the page map lists it (without one: the page names)");
    page->add_option("parameters", options.parameters,
                     "Page parameters as KEY=VALUE; document=FILE stands for the page's answer, as a voice answer hands it");
    page->add_flag("--fetch", options.fetch, "Fetch the page from the secure API host instead of showing its template");
    page->add_option("--api-base", options.apiBaseURL,
                     "Secure API address to fetch from (default: the \"secure_api_base_url\" setting, else the maker's host)");
    // The check runs within the parse, so a missing folder ends as a usage error before the
    // application is loaded.
    page->add_option("--png", options.png,
                     "Open the page in the launched application, as it shows it, and draw it to this PNG file (fetches)")
        ->check(outputFileInExistingFolder());
    page->add_option("--timeout", options.timeoutSeconds, "Seconds to wait for the page")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    page->callback([&request] { request.command = ProgramRequest::Command::Page; });
}
