#pragma once
// Where the desktop web view shows what a page offers: a card with a title, a text and the
// page's choices. The answer is the index of the chosen choice.
#include <functional>
#include <string>
#include <vector>

namespace platform::webview {

struct CardContent {
    std::string title;
    std::string text;
    std::vector<std::string> choices;
};

class WebViewCard {
public:
    virtual ~WebViewCard() = default;
    // Replaces a card already shown (its answer never comes).
    virtual void show(const CardContent& content, std::function<void(int choice)> onChoice) = 0;
    virtual void close() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace platform::webview
