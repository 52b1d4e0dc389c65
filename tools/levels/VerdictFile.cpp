/*
 * Turns a Verdict into checksummed text and reads it back, refusing text that does not hold
 * together. On the way out, save gets the whole text from text() and puts it in place through a
 * temporary file. On the way in, load reads the raw bytes and parse rebuilds the levels line by
 * line, checking each figure as it goes. Both directions depend on the same byte layout, because
 * the end line holds a hash of everything before it; a change to the format must be made in text()
 * and parse() together.
 */
#include "levels/VerdictFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools::levels {

namespace {

// Zero-padded and lower case, so the result has exactly 16 digits; parse compares it as a string
// with the digits in the file. The 17th byte holds the terminator.
std::string hex16(std::uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

std::string fixed(double v, int digits) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

// Reads the next whitespace-separated word; empty at the end of the line.
std::string word(std::istringstream& in) {
    std::string w;
    in >> w;
    return w;
}

// At most 12 characters get through, so stoll cannot overflow or throw. A lone '-' and a leading
// '+' are refused. out is already written when the range test fails, so use it only after a true
// result.
bool wholeNumber(const std::string& w, long long lo, long long hi, long long& out) {
    if (w.empty() || w.size() > 12) return false;
    std::size_t p = w[0] == '-' ? 1 : 0;
    if (p == w.size()) return false;
    for (std::size_t k = p; k < w.size(); ++k)
        if (w[k] < '0' || w[k] > '9') return false;
    out = std::stoll(w);
    return out >= lo && out <= hi;
}

// Takes no sign and no exponent, and a dot needs a character on both sides: 0.5 passes, .5 and 5.
// do not.
bool decimal(const std::string& w, double lo, double hi, double& out) {
    if (w.empty() || w.size() > 16) return false;
    bool dot = false;
    for (std::size_t k = 0; k < w.size(); ++k) {
        if (w[k] == '.' && !dot && k > 0 && k + 1 < w.size()) dot = true;
        else if (w[k] < '0' || w[k] > '9') return false;
    }
    out = std::stod(w);
    return out >= lo && out <= hi;
}

}  // namespace

bool LevelVerdict::wonEvery() const {
    // all_of is true for an empty range, so a level without games would otherwise count as won.
    if (games.empty()) return false;
    return std::all_of(games.begin(), games.end(), [](const SeedGame& g) { return g.won; });
}

// Sorts a copy, so games keeps its seed order. An even count gives the upper of the two middle
// values: with 4 games it is the third smallest.
double LevelVerdict::medianSeconds() const {
    if (games.empty()) return 0;
    std::vector<double> s;
    for (const SeedGame& g : games) s.push_back(g.seconds);
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
}

// 64-bit FNV-1a; the multiplication is meant to wrap. Reading the bytes as unsigned char keeps
// values above 127 from being sign-extended into the upper bits.
std::uint64_t VerdictFile::fingerprint(const std::string& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    return h;
}

std::string VerdictFile::text(const Verdict& v) {
    std::ostringstream out;
    out << "# The level bot's games on every level: won (1) or not, turns, seconds used, share of\n"
           "# the countdown's full time. Written by gf_levelcheck --bot.\n";
    out << "verdict levels " << hex16(v.levelFile) << " seeds " << v.seeds << "\n";
    for (const LevelVerdict& l : v.levels) {
        out << "level " << l.num << " time " << l.treeStarTime << " full " << fixed(l.fullSeconds, 2);
        // A won game of 12 turns and 45 s on a level with 90 s in full adds " : 1 12 45.00 0.500".
        for (const SeedGame& g : l.games)
            out << " : " << (g.won ? 1 : 0) << ' ' << g.moves << ' ' << fixed(g.seconds, 2) << ' '
                << fixed(l.share(g), 3);
        out << "\n";
    }
    // The hash covers the comment lines and the header too, but not the end line that carries it.
    std::string body = out.str();
    return body + "end " + std::to_string(v.levels.size()) + " " + hex16(fingerprint(body)) + "\n";
}

// Writes beside the target and renames at the end, so a write error noticed by the check leaves
// the old file as it was. The inner block closes the stream before the rename, and binary mode
// keeps the line ends as they were hashed.
void VerdictFile::save(const std::string& path, const Verdict& verdict) {
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text(verdict);
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

Verdict VerdictFile::parse(const std::string& text) {
    if (text.size() > MAX_BYTES) throw std::runtime_error("verdict: the file is larger than 16 MiB");
    Verdict v;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    std::size_t offset = 0;  // bytes before the current line
    bool header = false;
    bool ended = false;
    while (std::getline(lines, line)) {
        ++lineNo;
        const std::size_t lineStart = offset;
        // getline drops the newline, so one byte is added back to keep offset on the start of the
        // next line.
        offset += line.size() + 1;
        // Throws on every call, so the code after a failed test can rely on that test having
        // passed.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("verdict line " + std::to_string(lineNo) + ": " + why);
        };
        // Stands before the skipping of comments, so even a blank line after the end line is
        // refused.
        if (ended) fail("text after the end line");
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        const std::string kind = word(in);
        long long n = 0;
        if (kind == "verdict") {
            if (header) fail("a second header");
            // Without the word levels, hex stays empty and fails the length test below.
            const std::string hex = (word(in) == "levels") ? word(in) : "";
            if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                fail("expected 'verdict levels <16 hex digits> seeds <n>'");
            v.levelFile = std::stoull(hex, nullptr, 16);
            // Each word call uses up one word, so these tests must stay in this order; the last
            // one refuses extra text on the line.
            if (word(in) != "seeds" || !wholeNumber(word(in), 1, MAX_SEEDS, n) || !word(in).empty())
                fail("expected 'seeds <1 to 16>' at the end of the header");
            v.seeds = static_cast<int>(n);
            header = true;
        } else if (kind == "level") {
            if (!header) fail("a level before the header");
            if (static_cast<int>(v.levels.size()) >= MAX_LEVELS) fail("more than 10000 levels");
            LevelVerdict l;
            double d = 0;
            if (!wholeNumber(word(in), 1, MAX_LEVELS, n)) fail("bad level number");
            l.num = static_cast<int>(n);
            // Numbers must rise strictly, which also refuses duplicates; gaps are allowed, since a
            // verdict may cover chosen levels.
            if (!v.levels.empty() && l.num <= v.levels.back().num) fail("levels out of order");
            if (word(in) != "time" || !wholeNumber(word(in), 1, 900, n)) fail("bad three-star time");
            l.treeStarTime = static_cast<int>(n);
            if (word(in) != "full" || !decimal(word(in), 0, 2000, d)) fail("bad full time");
            l.fullSeconds = d;
            std::string sep;
            while (!(sep = word(in)).empty()) {
                if (sep != ":") fail("expected ':' before a seed's game");
                SeedGame g;
                double share = 0;
                if (!wholeNumber(word(in), 0, 1, n)) fail("won must be 0 or 1");
                g.won = n == 1;
                if (!wholeNumber(word(in), 0, 100000, n)) fail("bad number of turns");
                g.moves = static_cast<int>(n);
                if (!decimal(word(in), 0, 100000, d)) fail("bad seconds");
                g.seconds = d;
                if (!decimal(word(in), 0, 100, share)) fail("bad share of the full time");
                // The tolerance allows for the rounding in the text. With 30.00 of 90.00 s the
                // share is 0.33333: a written 0.333 passes, while 0.335 is off by 0.00167 and
                // fails.
                if (std::fabs(share - l.share(g)) > 0.0015) fail("the share does not match the seconds");
                l.games.push_back(g);
            }
            if (static_cast<int>(l.games.size()) != v.seeds)
                fail("level " + std::to_string(l.num) + " has " + std::to_string(l.games.size()) +
                     " games, the header says " + std::to_string(v.seeds));
            v.levels.push_back(std::move(l));
        } else if (kind == "end") {
            if (!header) fail("the end before the header");
            if (!wholeNumber(word(in), 0, MAX_LEVELS, n) || n != static_cast<long long>(v.levels.size()))
                fail("the end line's count does not match the level lines");
            const std::string hex = word(in);
            // lineStart is where the end line begins, so this hashes the same bytes that text()
            // hashed.
            if (hex != hex16(fingerprint(text.substr(0, lineStart))) || !word(in).empty())
                fail("the checksum does not match: the file was changed or damaged");
            ended = true;
        } else {
            fail("unknown line '" + kind + "'");
        }
    }
    if (!ended) throw std::runtime_error("verdict: the end line is missing (the file is cut short)");
    return v;
}

// Binary mode hands parse the bytes unchanged, as the checksum needs. An empty file opens without
// trouble and then fails in parse for want of an end line.
Verdict VerdictFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("verdict: cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str());
}

}  // namespace tools::levels
