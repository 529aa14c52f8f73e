#pragma once

#include <memory>
#include <optional>
#include <vector>

class PeravoExternalLink;
class VQDDataElement;

// The links of the first "external_links" child of an element, one per "external_link" child
// whose "section" is a decimal number; none when the element has no such child.
std::optional<std::vector<std::shared_ptr<PeravoExternalLink>>>
peravoExternalLinksFromExternalLinksElement(const VQDDataElement& element);
