/*
 * Captures at most 64 stack frames and joins their symbol texts, leaving out the reader's own
 * frame.
 */
#include "project/util/Log.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace project::util {

std::string Log::getStacktrace(int maxLines) {
    if (maxLines <= 0)
        return {};
    void* frames[64];
    const int count = backtrace(frames, 64);
    // The strings share one malloc'd block with the array, so a single free releases them all.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string out;
    int written = 0;
    // Frame 0 is this function; the caller comes first.
    for (int i = 1; i < count && written < maxLines; ++i, ++written) {
        if (written)
            out += '\n';
        out += symbols ? symbols.get()[i] : "?";
    }
    return out;
}

}  // namespace project::util
