/*
 * Turns asset references into file paths and names, and lists the files of a folder. Two base
 * directories, kept per service context behind one mutex, are what relative references are joined
 * to; both can be set, and each has a default used while it is empty. Names and extensions come
 * from the text of the reference alone, without touching the disk.
 */
#include "platform/assets/AssetPaths.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include "platform/core/ServiceContext.h"

namespace platform::assets {

namespace {

struct Dirs {
    std::mutex mutex;
    std::filesystem::path application;
    std::filesystem::path storage;
};
Dirs& dirs() {
    return core::ServiceContext::current().get<Dirs>();
}

// Falls back to the current working directory when SDL cannot give a base path; SDL's string
// belongs to the caller, so it is copied before being freed.
std::filesystem::path executableDirectory() {
    std::filesystem::path result = std::filesystem::current_path();
    if (char* base = SDL_GetBasePath()) {
        result = base;
        SDL_free(base);
    }
    return result;
}

// Strips a URL's query and fragment, then takes the last segment.
std::string_view lastSegment(std::string_view reference) {
    if (AssetPaths::isUrl(reference)) {
        auto cut = reference.find_first_of("?#");
        if (cut != reference.npos)
            reference = reference.substr(0, cut);
    }
    auto slash = reference.find_last_of("/\\");
    return slash == reference.npos ? reference : reference.substr(slash + 1);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::filesystem::path AssetPaths::applicationDirectory() {
    auto& d = dirs();
    std::lock_guard lock(d.mutex);
    // Worked out on first use and then kept, so later changes of the working directory do not move
    // it. Setting an empty path brings the default back on the next call.
    if (d.application.empty())
        d.application = executableDirectory();
    return d.application;
}

void AssetPaths::setApplicationDirectory(std::filesystem::path directory) {
    auto& d = dirs();
    std::lock_guard lock(d.mutex);
    d.application = std::move(directory);
}

std::filesystem::path AssetPaths::storageDirectory() {
    auto& d = dirs();
    std::lock_guard lock(d.mutex);
    // Unlike the application directory, this default is not stored and follows the working
    // directory on each call.
    if (d.storage.empty())
        return std::filesystem::current_path() / "storage";
    return d.storage;
}

void AssetPaths::setStorageDirectory(std::filesystem::path directory) {
    auto& d = dirs();
    std::lock_guard lock(d.mutex);
    d.storage = std::move(directory);
}

bool AssetPaths::isUrl(std::string_view reference) {
    std::string lower(reference.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return startsWith(lower, "http://") || startsWith(lower, "https://");
}

std::filesystem::path AssetPaths::resolve(std::string_view reference) {
    if (startsWith(reference, "app-storage:")) {
        reference.remove_prefix(12);
        // Leading slashes must go, because joining a directory with an absolute path discards the
        // directory.
        while (!reference.empty() && reference.front() == '/')
            reference.remove_prefix(1);
        return storageDirectory() / std::filesystem::path(std::string(reference));
    }
    if (startsWith(reference, "app:")) {
        reference.remove_prefix(4);
        while (!reference.empty() && reference.front() == '/')
            reference.remove_prefix(1);
    }
    std::filesystem::path p{std::string(reference)};
    if (p.is_absolute())
        return p;
    return applicationDirectory() / p;
}

std::string AssetPaths::nameOf(std::string_view reference) {
    std::string_view file = lastSegment(reference);
    auto dot = file.find_last_of('.');
    // A dot in first place is part of the name: ".config" stays whole, while "hero.idle.png" gives
    // "hero.idle".
    if (dot != file.npos && dot > 0)
        file = file.substr(0, dot);
    return std::string(file);
}

std::string AssetPaths::extensionOf(std::string_view reference) {
    std::string_view file = lastSegment(reference);
    auto dot = file.find_last_of('.');
    if (dot == file.npos || dot == 0)
        return {};
    std::string ext(file.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::vector<std::filesystem::path> AssetPaths::listFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    // A folder that cannot be opened gives an empty list, and an error while advancing ends the
    // walk with the files found so far.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto& name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping a hidden folder alone would still descend into it.
            if (it->is_directory(ec))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    // Directory iteration order is unspecified; sorting makes it repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace platform::assets
