// The save store's value codec: any bytes decode to a value or a RecordError, and what
// decodes encodes to a form that reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/store/RecordError.h"
#include "platform/store/ValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::store::ValueCodec;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nlohmann::json value;
    try {
        value = ValueCodec::decode(bytes);
    } catch (const platform::store::RecordError&) {
        return 0;
    }
    const std::string once = ValueCodec::encode(value);
    if (ValueCodec::encode(ValueCodec::decode(once)) != once)
        std::abort();
    return 0;
}
