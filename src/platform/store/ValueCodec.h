#pragma once
// The on-disk encoding of a record's values: a compact typed binary form. JSON text cannot
// serve, since it turns NaN into null and cannot tell 1 from 1.0 once read back.
//
// A record is encoded as one map value. Every value is a one-byte type marker and its payload:
//   'n' null                 'f' false                't' true
//   'i' signed integer       zig-zag LEB128 varint (any 64-bit value)
//   'u' unsigned integer     LEB128 varint (json values above the signed range)
//   'd' 64-bit real          8 bytes, IEEE 754 bit pattern, little-endian (NaN, -0 kept)
//   's' text                 varint byte length, then the bytes
//   'D' date                 zig-zag varint milliseconds since the epoch (see Date.h)
//   'l' list                 varint count, then each value
//   'm' map                  varint count, then per entry: varint key length, key bytes, value
// Nesting deeper than MAX_DEPTH and records longer than MAX_RECORD_BYTES are refused both ways,
// so whatever is written can be read. Every value costs at least one byte, so the limit on
// bytes bounds the count of values too; counts are never trusted to size anything.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::store {

class ValueCodec {
public:
    static constexpr int MAX_DEPTH = 256;
    static constexpr std::size_t MAX_RECORD_BYTES = 32u << 20;
    // The version of this layout, stored beside each record.
    static constexpr int FORMAT = 1;

    ValueCodec() = delete;

    // Throws std::invalid_argument naming the offending key path for values that cannot be
    // stored (binary data) or that nest too deep, and for a record beyond MAX_RECORD_BYTES.
    static std::string encode(const nlohmann::json& values);
    // Throws RecordError for bytes that do not decode (unknown type marker, truncation,
    // duplicate keys, trailing bytes, too deep, too long).
    static nlohmann::json decode(std::string_view bytes);
};

}  // namespace platform::store
