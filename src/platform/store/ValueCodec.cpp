/*
 * Turns a JSON map into a compact byte string and back, each value being a one-letter marker
 * followed by its payload, if it has one. Counts, lengths and integers are written with a variable
 * number of bytes, so small ones stay short. encode() walks the values recursively and names an
 * unstorable one by its key path; decode() runs a Reader that moves one position forward through
 * the bytes and stops at damage with a RecordError. encodeValue() and Reader::value() must agree
 * on every marker and payload, or stored rows can no longer be read.
 */
#include "platform/store/ValueCodec.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/store/Date.h"
#include "platform/store/RecordError.h"

namespace platform::store {

using nlohmann::json;

namespace {

// ---- writing --------------------------------------------------------------------------------

void putVarint(std::string& out, std::uint64_t v) {
    // Seven bits per byte, lowest first; the high bit says that more follow. 300 becomes 0xAC
    // 0x02, and a full 64-bit number takes ten bytes.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Interleaves the signs so that small negative numbers stay short too: 0, -1, 1, -2 become 0, 1,
// 2, 3. The shift by 63 gives all ones for a negative number, which flips the bits.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// The lowest bit holds the sign: 3 gives 1 ^ -1, which is -2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// The length counts bytes, not characters, and no end mark is needed: "ab" is 02 61 62.
void putText(std::string& out, std::string_view s) {
    putVarint(out, s.size());
    out.append(s.data(), s.size());
}

// A value that cannot be stored; the key path is built on the way out, so the common case
// pays nothing for it.
struct Unstorable {
    std::string path;
    std::string reason;
};

// Appends one value to out; depth is 0 for the record's own map. When it throws, out holds a
// partial value and has to be discarded, as encode() does.
void encodeValue(std::string& out, const json& v, int depth) {
    if (depth > ValueCodec::MAX_DEPTH) {
        throw Unstorable{"",
                         "nests deeper than " + std::to_string(ValueCodec::MAX_DEPTH) + " levels"};
    }
    switch (v.type()) {
        case json::value_t::null:
            out.push_back('n');
            return;
        case json::value_t::boolean:
            out.push_back(v.get<bool>() ? 't' : 'f');
            return;
        case json::value_t::number_integer:
            // Signed and unsigned integers have separate markers, so a number comes back as the
            // same JSON type. -3 is stored as 'i' 05.
            out.push_back('i');
            putVarint(out, zigzag(v.get<std::int64_t>()));
            return;
        case json::value_t::number_unsigned:
            out.push_back('u');
            putVarint(out, v.get<std::uint64_t>());
            return;
        case json::value_t::number_float: {
            out.push_back('d');
            auto bits = std::bit_cast<std::uint64_t>(v.get<double>());
            // Lowest byte first whatever the machine's own order, and all bits are kept: 1.0 ends
            // in F0 3F after six zero bytes.
            for (int i = 0; i < 8; ++i)
                out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
            return;
        }
        case json::value_t::string:
            out.push_back('s');
            putText(out, v.get_ref<const std::string&>());
            return;
        case json::value_t::array: {
            out.push_back('l');
            putVarint(out, v.size());
            std::size_t i = 0;
            try {
                for (const auto& item : v) {
                    encodeValue(out, item, depth + 1);
                    // Counted after the item is written, so on a throw i is still the index of the
                    // item that failed.
                    ++i;
                }
            } catch (Unstorable& e) {
                e.path = "[" + std::to_string(i) + "]" + e.path;
                throw;
            }
            return;
        }
        case json::value_t::object: {
            // The outermost map is written as a map even if it has the form of a date, because
            // decode() accepts nothing else at the start.
            if (auto ms = dateMs(v); ms && depth > 0) {
                out.push_back('D');
                putVarint(out, zigzag(*ms));
                return;
            }
            out.push_back('m');
            putVarint(out, v.size());
            for (const auto& [key, item] : v.items()) {
                putText(out, key);
                try {
                    encodeValue(out, item, depth + 1);
                } catch (Unstorable& e) {
                    // Each level puts its own part in front as the exception passes: "[3]", then
                    // ".items[3]", then "player.items[3]". The outermost key gets no dot.
                    e.path = (depth == 0 ? "" : ".") + key + e.path;
                    throw;
                }
            }
            return;
        }
        case json::value_t::binary:
            throw Unstorable{"", "is binary data, which the store does not keep"};
        case json::value_t::discarded:
            throw Unstorable{"", "is a discarded value"};
    }
    throw Unstorable{"", "has an unknown type"};
}

// ---- reading --------------------------------------------------------------------------------

class Reader {
public:
    // Holds a view, not a copy: the bytes must outlive the Reader.
    explicit Reader(std::string_view bytes) : _b(bytes) {}

    // Reads the value at _pos and leaves _pos just behind it. The depth limit matches the writer's
    // and keeps damaged bytes from driving the recursion without bound.
    json value(int depth) {
        if (depth > ValueCodec::MAX_DEPTH)
            fail("values nest deeper than the store allows");
        const std::size_t at = _pos;
        const auto marker = static_cast<unsigned char>(byte());
        switch (marker) {
            case 'n':
                return nullptr;
            case 'f':
                return false;
            case 't':
                return true;
            case 'i':
                return unzigzag(varint());
            case 'u':
                return varint();
            case 'd': {
                // Checked once for all eight bytes, since the loop indexes them directly.
                need(8);
                std::uint64_t bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits |= std::uint64_t(static_cast<unsigned char>(_b[_pos + i])) << (8 * i);
                _pos += 8;
                return std::bit_cast<double>(bits);
            }
            case 's':
                return text();
            case 'D':
                return makeDate(unzigzag(varint()));
            case 'l': {
                const auto count = varint();
                json list = json::array();
                // No reserve from the count: damaged bytes could claim billions of entries.
                for (std::uint64_t i = 0; i < count; ++i)
                    list.push_back(value(depth + 1));
                return list;
            }
            case 'm': {
                const auto count = varint();
                json map = json::object();
                for (std::uint64_t i = 0; i < count; ++i) {
                    std::string key = text();
                    // The writer cannot produce a repeated key, so one means damage; without this
                    // test the later value would silently replace the earlier.
                    if (map.contains(key))
                        fail("key '" + key + "' appears twice in one map");
                    map[key] = value(depth + 1);
                }
                return map;
            }
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", marker);
                // Steps back to the marker so that the reported position is that of the bad byte,
                // not the one after it.
                _pos = at;
                fail(std::string("unknown value type ") + hex);
            }
        }
        return nullptr;  // not reached
    }

    bool atEnd() const { return _pos == _b.size(); }
    [[noreturn]] void fail(const std::string& what) const {
        throw RecordError(what + " at byte " + std::to_string(_pos));
    }

private:
    char byte() {
        need(1);
        return _b[_pos++];
    }
    void need(std::size_t n) const {
        // _pos does not pass the end, so the subtraction cannot wrap, whereas adding n to _pos
        // could.
        if (_b.size() - _pos < n)
            fail("data ends in the middle of a value");
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Shifts 0 to 63 allow ten bytes; a tenth that still announces another is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const auto c = static_cast<unsigned char>(byte());
            v |= std::uint64_t(c & 0x7f) << shift;
            if ((c & 0x80) == 0)
                return v;
        }
        fail("a number is longer than 64 bits");
    }
    std::string text() {
        const auto len = varint();
        // Compared at full 64-bit width before the casts below, so a huge length cannot be cut
        // down to a plausible one.
        if (len > _b.size() - _pos)
            fail("a text is longer than the data that holds it");
        std::string s(_b.substr(_pos, static_cast<std::size_t>(len)));
        _pos += static_cast<std::size_t>(len);
        return s;
    }

    std::string_view _b;
    std::size_t _pos = 0;
};

}  // namespace

// The signed number 5 under the key "a" gives 'm' 01 01 'a' 'i' 0A: one entry, a key of one byte,
// then zigzag 10. Every refusal is a std::invalid_argument, which save() turns into a failed
// flush.
std::string ValueCodec::encode(const json& values) {
    if (!values.is_object()) {
        throw std::invalid_argument("a record's values must be a map of keys");
    }
    std::string out;
    try {
        encodeValue(out, values, 0);
    } catch (const Unstorable& e) {
        throw std::invalid_argument("value at '" + e.path + "' " + e.reason);
    }
    // decode() applies the same limit, so a record too long to be read back is refused before it
    // is stored.
    if (out.size() > MAX_RECORD_BYTES)
        throw std::invalid_argument("the record takes " + std::to_string(out.size()) +
                                    " bytes, more than the store's limit of " +
                                    std::to_string(MAX_RECORD_BYTES));
    return out;
}

json ValueCodec::decode(std::string_view bytes) {
    Reader r(bytes);
    if (bytes.size() > MAX_RECORD_BYTES)
        r.fail("record data is longer than the store's limit of " +
               std::to_string(MAX_RECORD_BYTES) + " bytes");
    // The empty case is tested first because bytes[0] needs a byte to look at.
    if (bytes.empty() || bytes[0] != 'm')
        r.fail("record data does not start with a map");
    json values = r.value(0);
    // A map states its own count, so anything left after it does not belong to the record and is
    // treated as damage.
    if (!r.atEnd())
        r.fail("unexpected bytes after the record's values");
    return values;
}

}  // namespace platform::store
