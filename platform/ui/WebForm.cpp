/*
 * Reads the forms of an HTML page out of its markup and turns a filled form into the request that
 * submits it. formsInHTML parses the page and walks the tree; where webFormFind meets a form
 * element, webFormCollect gathers the named fields and submit buttons below it. submission then
 * joins the fields with the chosen button and passes them through encode, into the body for POST
 * or the query for GET. The results hold copied strings, so nothing points into the parsed tree
 * once formsInHTML returns.
 */
#include "platform/ui/WebForm.h"

#include "platform/ui/HTMLDocument.h"
#include "platform/ui/WebDocumentReader.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

// Counted from the root of the document, not from the form, so it bounds the recursion of both
// walks together.
constexpr int kWebFormMaxDepth = 64;

std::string webFormProperty(const xmlNode* node, const char* name) {
    // xmlGetProp hands over a copy that the caller must release with xmlFree. A missing attribute
    // and an empty one both come back as an empty string; where that matters, webFormHasProperty
    // tells them apart.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

bool webFormHasProperty(const xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string webFormLower(std::string text) {
    // The byte goes in as unsigned char because tolower is undefined for negative values, which
    // bytes above 127 would be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool webFormNamed(const xmlNode* node, const char* name) {
    return xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string webFormText(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string out(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return out;
}

// The fields and buttons inside one form element.
void webFormCollect(const xmlNode* node, WebForm& form, int depth) {
    if (depth > kWebFormMaxDepth) return;
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const std::string name = webFormProperty(child, "name");
        const bool usable = !name.empty() && !webFormHasProperty(child, "disabled");
        if (webFormNamed(child, "input")) {
            const std::string type = webFormLower(webFormProperty(child, "type"));
            if (!usable || type == "reset" || type == "file" || type == "image" || type == "button") continue;
            if (type == "submit") {
                form.submitters.emplace_back(name, webFormProperty(child, "value"));
            } else if (type == "checkbox" || type == "radio") {
                // An unchecked box sends nothing. A checked one without a value attribute sends
                // "on", while value="" sends the empty string.
                if (webFormHasProperty(child, "checked"))
                    form.fields.emplace_back(name, webFormHasProperty(child, "value") ? webFormProperty(child, "value") : "on");
            } else {
                form.fields.emplace_back(name, webFormProperty(child, "value"));
            }
        } else if (webFormNamed(child, "button")) {
            const std::string type = webFormLower(webFormProperty(child, "type"));
            if (usable && (type.empty() || type == "submit")) form.submitters.emplace_back(name, webFormProperty(child, "value"));
            continue;
        } else if (webFormNamed(child, "textarea")) {
            if (usable) form.fields.emplace_back(name, webFormText(child));
            // The text inside is the field's value, already taken, so the children are not walked.
            continue;
        }
        if (form.fields.size() >= WebForm::kMaxFields) return;
        webFormCollect(child->children, form, depth + 1);
    }
}

void webFormFind(const xmlNode* node, const std::optional<std::string>& base, std::vector<WebForm>& forms, int depth) {
    if (depth > kWebFormMaxDepth) return;
    for (const xmlNode* child = node; child && forms.size() < WebForm::kMaxForms; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (!webFormNamed(child, "form")) {
            webFormFind(child->children, base, forms, depth + 1);
            // A form's own subtree is left to webFormCollect and is not searched for further
            // forms.
            continue;
        }
        WebForm form;
        const std::string action = webFormProperty(child, "action");
        // A form without an action goes to the page's own address.
        form.action = action.empty() ? base.value_or("") : WebDocumentReader::resolve(action, base);
        form.method = webFormLower(webFormProperty(child, "method")) == "post" ? "POST" : "GET";
        webFormCollect(child->children, form, depth + 1);
        forms.push_back(std::move(form));
    }
}

} // namespace

std::vector<WebForm> WebForm::formsInHTML(const std::string& html, const std::optional<std::string>& baseURL) {
    std::vector<WebForm> forms;
    if (auto doc = parseHTMLDocument(html)) webFormFind(xmlDocGetRootElement(doc.get()), baseURL, forms, 0);
    return forms;
}

std::string WebForm::encode(const std::vector<Field>& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 character gives one escape per byte: "a b&é" becomes
    // "a+b%26%C3%A9".
    const auto add = [&out](const std::string& text) {
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
                out += char(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        add(name);
        out += '=';
        add(value);
    }
    return out;
}

WebViewRequest WebForm::submission(const std::optional<std::string>& submitter) const {
    std::vector<Field> sent = fields;
    if (submitter) {
        const auto button =
            std::find_if(submitters.begin(), submitters.end(), [&](const Field& b) { return b.first == *submitter; });
        // A name that matches no button adds nothing, and the fields are sent alone.
        if (button != submitters.end()) sent.push_back(*button);
    }
    WebViewRequest request;
    request.method = method;
    if (method == "POST") {
        request.url = action;
        request.body = encode(sent);
    } else {
        // The fields replace the query the action already had, and its fragment goes too:
        // "/find?x=1#top" with q=a gives "/find?q=a".
        request.url = action.substr(0, action.find_first_of("?#")) + "?" + encode(sent);
    }
    return request;
}

} // namespace platform
