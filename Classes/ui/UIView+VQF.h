#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

// Every descendant of the view that is a T, each after its own descendants; never the view.
template <typename T>
std::vector<std::shared_ptr<T>> vqf_findInstancesOfClass(const platform::View& view) {
    std::vector<std::shared_ptr<T>> found;
    for (const platform::ViewPtr& subview : view.subviews()) {
        std::vector<std::shared_ptr<T>> inner = vqf_findInstancesOfClass<T>(*subview);
        found.insert(found.end(), inner.begin(), inner.end());
        if (auto match = std::dynamic_pointer_cast<T>(subview)) found.push_back(match);
    }
    return found;
}

// A white one-point border on the view's layer; true while the border has a width.
bool drawsBorders(const platform::View& view);
void setDrawsBorders(platform::View& view, bool draws);

// The view itself when it is the first responder, else the first responder found depth first
// among its subviews, else none.
platform::ViewPtr firstResponder_vqf(platform::View& view);
