/*
 * Turns resource paths into file paths and holds them to the application and storage folders.
 * resolveLocal() fills in the scale factor, picks the base folder and throws if the result lies
 * elsewhere. expand() then lists a folder and tests each listed file again, since a link in it may
 * lead out.
 */
#include "orrinFramework/managers/resources/ResourcePaths.h"

#include <stdexcept>
#include <system_error>

#include "platform/assets/AssetPaths.h"

namespace orrinFramework::managers::resources {

namespace fs = std::filesystem;
using ::platform::assets::AssetPaths;

namespace {

// The real place of a path: links followed as far as the path exists, ".." folded.
fs::path realPlace(const fs::path& p) {
    // Works even if the end of the path does not exist. On an error only the text is folded and
    // links are not followed.
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

// Compares whole path parts, not characters: /data/app2/a is not within /data/app. A folder is
// within itself.
bool isWithin(const fs::path& file, const fs::path& folder) {
    fs::path f = realPlace(file), d = realPlace(folder);
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty() && std::next(di) == d.end())
            break;  // a trailing separator
        if (fi == f.end() || *fi != *di)
            return false;
    }
    return true;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::string ResourcePaths::refusalMessage(const std::string& path) {
    return "RM: path outside the application and storage folders: " + path;
}

std::string ResourcePaths::withScaleFactor(std::string path, int scaleFactor) {
    const std::string factor = std::to_string(scaleFactor);
    // The search goes on behind the inserted digits; with factor 2, "assets/{0}x/{0}.png" becomes
    // "assets/2x/2.png".
    for (auto at = path.find("{0}"); at != std::string::npos;
         at = path.find("{0}", at + factor.size()))
        path.replace(at, 3, factor);
    return path;
}

fs::path ResourcePaths::resolveLocal(const std::string& path, int scaleFactor) {
    const std::string p = withScaleFactor(path, scaleFactor);
    const std::string storage = fs::absolute(AssetPaths::storageDirectory()).string();
    fs::path resolved;
    // A path that already holds the absolute storage folder is taken as it stands. The numbers
    // below are the prefix lengths, 13 and 5.
    if (!storage.empty() && p.find(storage) != std::string::npos)
        resolved = fs::path(p);
    else if (startsWith(p, "app-storage:/"))
        resolved = AssetPaths::storageDirectory() / p.substr(13);
    else if (startsWith(p, "app:/"))
        resolved = AssetPaths::applicationDirectory() / p.substr(5);
    else
        resolved = AssetPaths::applicationDirectory() / fs::path(p);  // an absolute p stands
    // Tests the finished path, so "app:/../x" is judged by where it leads. The message quotes the
    // path as given, before the scale factor went in.
    if (!isInsideAllowedFolders(resolved))
        throw std::invalid_argument(refusalMessage(path));
    return resolved;
}

bool ResourcePaths::isInsideAllowedFolders(const fs::path& file) {
    return isWithin(file, AssetPaths::applicationDirectory()) ||
           isWithin(file, AssetPaths::storageDirectory());
}

ResourcePaths::Expanded ResourcePaths::expand(const fs::path& resolved) {
    Expanded out;
    std::error_code ec;
    // A missing path also counts as a single file and is returned; whether it exists is not
    // settled here.
    if (!fs::is_directory(resolved, ec)) {
        out.files.push_back(resolved);
        return out;
    }
    for (const auto& f : AssetPaths::listFiles(resolved)) {
        // A refused file is listed apart, so the rest of the folder can still be used.
        if (isInsideAllowedFolders(f))
            out.files.push_back(f);
        else
            out.refused.push_back(f);
    }
    return out;
}

}  // namespace orrinFramework::managers::resources
