#pragma once
// What the desktop web view understands of a page, which runs no script: the messages its
// script posts when loaded (<meta name="webview-onload" content="opened">), and its layers of
// choices (elements with data-layer, the first one shown first; a layer with data-function="f"
// is shown when the page is asked to run "f()"). Each choice is an element with data-message:
// its text is the label, and its space-separated messages are posted in order when chosen.
// The page is read as XHTML; limits keep a hostile page small.
#include <optional>
#include <string>
#include <vector>

namespace platform::webview {

struct PageChoice {
    std::string label;
    std::vector<std::string> messages;
};

struct PageLayer {
    std::string function;  // "" for the first layer
    std::string title;
    std::string text;
    std::vector<PageChoice> choices;
};

struct PageChoices {
    static constexpr std::size_t MAX_PAGE_BYTES = 256u << 10;
    static constexpr std::size_t MAX_LAYERS = 8;
    static constexpr std::size_t MAX_CHOICES = 12;
    static constexpr std::size_t MAX_MESSAGES = 8;
    static constexpr std::size_t MAX_TEXT_BYTES = 600;

    std::string title;
    std::vector<std::string> onLoad;
    std::vector<PageLayer> layers;

    // Nothing for a page that is too large or not well-formed.
    static std::optional<PageChoices> read(const std::string& page);
    // The layer a call of the script asks for ("showConsentExternal()"), if the page has one.
    const PageLayer* layerForScript(const std::string& script) const;
};

}  // namespace platform::webview
