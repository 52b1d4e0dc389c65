#include "project/localization/Language.h"

namespace project::localization {

namespace {
struct Texts {
    bool inited = false;
    std::map<std::string, std::string, std::less<>> byId;
};
Texts& texts() {
    static Texts t;
    return t;
}

void replaceAll(std::string& s, std::string_view what, const std::string& with) {
    std::size_t pos = 0;
    while ((pos = s.find(what, pos)) != std::string::npos) {
        s.replace(pos, what.size(), with);
        pos += with.size();
    }
}
}  // namespace

std::string Language::getText(std::string_view id, const std::optional<std::string>& x,
                              const std::optional<std::string>& y) {
    const Texts& t = texts();
    if (!t.inited) return "NOT INITED " + std::string(id);
    auto it = t.byId.find(id);
    if (it == t.byId.end()) {
        std::string out = "ER." + std::string(id);
        for (char& c : out)
            if (c == '_') c = '.';
        return out;
    }
    std::string text = it->second.empty() ? "no text" : it->second;
    if (x) replaceAll(text, "[x]", *x);
    if (y) replaceAll(text, "[y]", *y);
    return text;
}

void Language::setTexts(std::map<std::string, std::string, std::less<>> byId) {
    texts().byId = std::move(byId);
    texts().inited = true;
}

bool Language::isInited() { return texts().inited; }

void Language::reset() { texts() = Texts{}; }

}  // namespace project::localization
