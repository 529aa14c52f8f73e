#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the biography and review pages: server texts made safe for HTML, templates
// filled slot by slot, and the short application links of the HTML made the application's own.
class VQUItemTextHTML {
public:
    // "&", "<", ">", '"' and "'" as entities.
    static std::string escapedText(std::string_view text);
    // Every byte but the unreserved ones as %XX, for a value inside a link.
    static std::string percentEncoded(std::string_view text);
    // Each "%@" of the template in turn takes the next argument as it stands; the arguments
    // are never read as templates themselves. Slots beyond the arguments become empty.
    static std::string filledTemplate(std::string_view format, const std::vector<std::string>& arguments);
    // Link values (href) starting "?ar=", "?al=" or "?t=" become the application's artist,
    // album and track links; text and other attributes are left alone.
    static std::string withOwnLinks(std::string_view html);
    // Every "<p>" as a paragraph of the class.
    static std::string withParagraphClass(std::string_view html, std::string_view className);
    // The application resource NAME.html, read as UTF-8; empty when missing.
    static std::string templateNamed(const std::string& name);
};
