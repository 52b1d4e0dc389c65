/*
 * Checks percent-encoding of single values and the joining of query variables to a URL that may
 * already have a query or a fragment.
 */
#include <gtest/gtest.h>

#include "platform/net/Url.h"

using platform::net::HeaderList;
using platform::net::Url;

TEST(Url, EncodeKeepsOnlyUnreservedBytes) {
    // Bytes, not characters, are encoded: é is two bytes in UTF-8 and gives %C3%A9.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"{\"num\":{\"$gt\":5}}", "%7B%22num%22%3A%7B%22%24gt%22%3A5%7D%7D"},
        {"/?#[]@!", "%2F%3F%23%5B%5D%40%21"},
        {"é❄", "%C3%A9%E2%9D%84"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::encode(c.in), c.out) << c.in;
    // The length is given because a string built from the bare literal would end at the zero byte,
    // after one character.
    EXPECT_EQ(Url::encode(std::string("a\0b", 3)), "a%00b");
}

TEST(Url, WithQueryAppendsInOrderAfterExistingVariablesAndBeforeFragment) {
    const HeaderList q = {{"limit", "50"}, {"order", "-score"}};
    struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"https://h/parse/classes/LevelData",
         "https://h/parse/classes/LevelData?limit=50&order=-score"},
        {"https://h/p?x=1", "https://h/p?x=1&limit=50&order=-score"},
        {"https://h/p?", "https://h/p?limit=50&order=-score"},
        {"https://h/p?x=1&", "https://h/p?x=1&limit=50&order=-score"},
        {"https://h/p#top", "https://h/p?limit=50&order=-score#top"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::withQuery(c.url, q), c.expected) << c.url;
    // With no variables to add, no question mark is added either.
    EXPECT_EQ(Url::withQuery("https://h/p", {}), "https://h/p");
}
