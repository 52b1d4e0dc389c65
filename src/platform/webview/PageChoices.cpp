#include "platform/webview/PageChoices.h"

#include <cctype>
#include <sstream>

#include <pugixml.hpp>

namespace platform::webview {

namespace {
std::string squeezed(const std::string& text, std::size_t limit) {
    std::string out;
    bool space = false;
    for (unsigned char c : text) {
        if (std::isspace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += char(c);
        if (out.size() >= limit)
            break;
    }
    return out;
}

std::vector<std::string> words(const std::string& text, std::size_t limit) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w && out.size() < limit)
        out.push_back(w.substr(0, PageChoices::MAX_TEXT_BYTES));
    return out;
}

}  // namespace

std::optional<PageChoices> PageChoices::read(const std::string& page) {
    if (page.size() > MAX_PAGE_BYTES)
        return std::nullopt;
    pugi::xml_document doc;
    // No entity expansion beyond XML's own: pugixml does not read a DOCTYPE's entities.
    if (!doc.load_buffer(page.data(), page.size(), pugi::parse_default & ~pugi::parse_doctype))
        return std::nullopt;
    PageChoices result;
    auto all = [](const pugi::xml_node& n) {
        std::string s;
        for (auto t : n.select_nodes(".//text()"))
            s += t.node().value(), s += ' ';
        return s;
    };
    if (auto t = doc.select_node("//title"))
        result.title = squeezed(all(t.node()), MAX_TEXT_BYTES);
    for (auto m : doc.select_nodes("//meta[@name='webview-onload']"))
        for (auto& w : words(m.node().attribute("content").value(), MAX_MESSAGES))
            if (result.onLoad.size() < MAX_MESSAGES)
                result.onLoad.push_back(w);
    for (auto l : doc.select_nodes("//*[@data-layer]")) {
        if (result.layers.size() >= MAX_LAYERS)
            break;
        const auto node = l.node();
        PageLayer layer;
        layer.function = node.attribute("data-function").value();
        if (auto h = node.select_node(".//*[@data-title]"))
            layer.title = squeezed(all(h.node()), MAX_TEXT_BYTES);
        if (auto p = node.select_node(".//*[@data-text]"))
            layer.text = squeezed(all(p.node()), MAX_TEXT_BYTES);
        for (auto c : node.select_nodes(".//*[@data-message]")) {
            if (layer.choices.size() >= MAX_CHOICES)
                break;
            PageChoice choice;
            choice.label = squeezed(all(c.node()), MAX_TEXT_BYTES);
            choice.messages = words(c.node().attribute("data-message").value(), MAX_MESSAGES);
            if (!choice.messages.empty())
                layer.choices.push_back(std::move(choice));
        }
        result.layers.push_back(std::move(layer));
    }
    return result;
}

const PageLayer* PageChoices::layerForScript(const std::string& script) const {
    // Only a plain call of a named function: "name()" with an optional ";".
    std::string s = squeezed(script, MAX_TEXT_BYTES);
    if (!s.empty() && s.back() == ';')
        s.pop_back();
    if (s.size() < 3 || s.substr(s.size() - 2) != "()")
        return nullptr;
    const std::string name = s.substr(0, s.size() - 2);
    for (const auto& l : layers)
        if (!l.function.empty() && l.function == name)
            return &l;
    return nullptr;
}

}  // namespace platform::webview
