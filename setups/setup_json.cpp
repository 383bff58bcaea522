// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "utf8_text.h"

// Builds, reads and writes the JSON values a chart setup is kept in. Each maker sets the type tag
// and the one field that type uses, leaving the others empty. Reader walks the text once with a
// cursor, recursing through parse, object and list, and throws a Failure with the line number at
// the first fault; readJson turns that into a problem string. write recurses the other way,
// indenting two spaces per level, and jsonText adds the closing line feed. Members keep the order
// they were read or built in.
Json Json::boolean(bool b) {
    Json j;
    j.type_ = Type::Bool;
    j.bool_ = b;
    return j;
}

Json Json::number(double x) {
    Json j;
    j.type_ = Type::Number;
    j.number_ = x;
    return j;
}

Json Json::string(std::string s) {
    Json j;
    j.type_ = Type::String;
    j.string_ = std::move(s);
    return j;
}

Json Json::array(std::vector<Json> items) {
    Json j;
    j.type_ = Type::Array;
    j.items_ = std::move(items);
    return j;
}

Json Json::object(Members members) {
    Json j;
    j.type_ = Type::Object;
    j.members_ = std::move(members);
    return j;
}

// A linear search in written order that returns the first match. A non-object has an empty
// members_, so the search returns nullptr. The reader refuses repeated keys, so in a read object
// the first match is the only one.
const Json* Json::find(std::string_view key) const {
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

// Gives the words a refusal uses to say what it found instead of what it expected.
std::string_view jsonTypeName(Json::Type type) {
    switch (type) {
    case Json::Type::Null: return "null";
    case Json::Type::Bool: return "true or false";
    case Json::Type::Number: return "a number";
    case Json::Type::String: return "a text";
    case Json::Type::Array: return "a list";
    case Json::Type::Object: return "an object";
    }
    // Reached only for a value outside the six enumerators.
    return "";
}

namespace {

// Deeper than a setup's few levels is no setup, and would only spend the stack.
constexpr int MaxDepth = 32;

// Thrown only by Reader::fail and caught only in readJson, carrying the message already prefixed
// with its line.
struct Failure {
    std::string problem;
};

// A recursive-descent parser over a borrowed view, so the text must outlive the Reader. at_ is the
// single cursor that every step advances.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The whole text must be one value with only whitespace after it, so "1 2" fails at the 2 with
    // "more text after the JSON value".
    Json document() {
        Json value = parse(0);
        skipSpace();
        if (at_ < text_.size()) fail("more text after the JSON value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        int line = 1;
        for (std::size_t k = 0; k < at_ && k < text_.size(); ++k)
            if (text_[k] == '\n') ++line;
        throw Failure{"line " + std::to_string(line) + ": " + what};
    }

    // Only JSON's four whitespace characters are skipped; any other byte stops the scan.
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // substr clamps at the end of the text, so a partial word near the end compares unequal and
    // the cursor stays put.
    bool take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // Depth is 0 for the top value and one more inside each container. A value at depth 33 is
    // refused, so 33 nested lists still read if the innermost one is empty.
    Json parse(int depth) {
        if (depth > MaxDepth) fail("nested too deeply");
        skipSpace();
        if (at_ >= text_.size()) fail("the text ends where a value was expected");
        const char c = text_[at_];
        if (c == '{') return object(depth);
        if (c == '[') return list(depth);
        if (c == '"') return Json::string(string());
        // Keywords match as prefixes, so "truex" takes "true" and then fails on the "x" at the
        // next separator check.
        if (take("true")) return Json::boolean(true);
        if (take("false")) return Json::boolean(false);
        if (take("null")) return Json();
        // A number must start with '-' or a digit, so "+1" and ".5" end in "not a JSON value".
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        fail("not a JSON value");
    }

    // Entered at '{'. Each new key is compared with every earlier one and a repeat is refused.
    // After a ',' a quoted key must follow, so a trailing comma in {"a": 1,} fails.
    Json object(int depth) {
        ++at_;
        Json::Members members;
        skipSpace();
        if (take("}")) return Json::object(std::move(members));
        while (true) {
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != '"') fail("a key in double quotes was expected");
            std::string key = string();
            for (const auto& m : members)
                if (m.first == key) fail("key " + quotedText(key) + " given twice");
            skipSpace();
            if (!take(":")) fail("':' was expected after key " + quotedText(key));
            Json value = parse(depth + 1);
            members.emplace_back(std::move(key), std::move(value));
            skipSpace();
            if (take("}")) return Json::object(std::move(members));
            if (!take(",")) fail("',' or '}' was expected");
        }
    }

    // Entered at '['. After a ',' another value must follow, so [1,] fails in parse with "not a
    // JSON value".
    Json list(int depth) {
        ++at_;
        std::vector<Json> items;
        skipSpace();
        if (take("]")) return Json::array(std::move(items));
        while (true) {
            items.push_back(parse(depth + 1));
            skipSpace();
            if (take("]")) return Json::array(std::move(items));
            if (!take(",")) fail("',' or ']' was expected");
        }
    }

    // The grammar is scanned first, so at_ ends exactly where the number ends, and only then does
    // from_chars convert that span. "01", "-", "1." and "1e" are all refused by the scan.
    Json number() {
        // JSON's grammar, stricter than from_chars: no leading zeros, no bare point.
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        if (text_[at_] == '-') ++at_;
        const std::size_t intStart = at_;
        const std::size_t intDigits = digits();
        if (intDigits == 0 || (intDigits > 1 && text_[intStart] == '0')) fail("not a JSON number");
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (digits() == 0) fail("not a JSON number");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (digits() == 0) fail("not a JSON number");
        }
        double x = 0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, x);
        // A literal such as 1e400 passes the grammar but fails in from_chars or is not finite, so
        // it is refused with the literal quoted in the message.
        if (error != std::errc() || end != text_.data() + at_ || !std::isfinite(x)) {
            const std::string shown(text_.substr(start, at_ - start));
            at_ = start;
            fail("the number " + shown + " is outside the doubles");
        }
        return Json::number(x);
    }

    // Reads exactly four hexadecimal digits of either case, giving 0 to 0xFFFF; "00e9" gives 0xE9.
    unsigned hex4() {
        if (at_ + 4 > text_.size()) fail("\\u needs four hexadecimal digits");
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else fail("\\u needs four hexadecimal digits");
        }
        return v;
    }

    // Encodes by range into one to four bytes; 0xE9 becomes 0xC3 0xA9. The largest value string()
    // can pass, from a surrogate pair, is 0x10FFFF, which fits four bytes.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Entered at the opening quote. Raw bytes are copied as whole sequences whose length
    // utf8Sequence reports, and escapes are decoded. Raw bytes below 0x20 are refused, while 0x7F
    // is accepted.
    std::string string() {
        ++at_;
        std::string out;
        while (true) {
            if (at_ >= text_.size()) fail("a text is not closed by '\"'");
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character inside a text");
            if (c != '\\') {
                const std::ptrdiff_t n = utf8Sequence(text_.substr(at_));
                // A reported length of zero or less is taken as text that is not UTF-8.
                if (n <= 0) fail("a text that is not UTF-8");
                out.append(text_.substr(at_, static_cast<std::size_t>(n)));
                at_ += static_cast<std::size_t>(n);
                continue;
            }
            ++at_;
            if (at_ >= text_.size()) fail("a text is not closed by '\"'");
            const char e = text_[at_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF) fail("a lone low surrogate in \\u");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (!take("\\u")) fail("a high surrogate in \\u without its low one");
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate in \\u without its low one");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default: fail("an unknown escape in a text");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

void writeString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// level is the depth of v. Members are indented at level + 1 and the closing bracket at level, so
// a top-level object indents its keys two spaces and closes at column 0.
void write(std::string& out, const Json& v, int level) {
    const std::string indent(static_cast<std::size_t>(2 * (level + 1)), ' ');
    const std::string closing(static_cast<std::size_t>(2 * level), ' ');
    switch (v.type()) {
    case Json::Type::Null: out += "null"; break;
    case Json::Type::Bool: out += v.asBool() ? "true" : "false"; break;
    case Json::Type::Number: {
        std::array<char, 32> buffer{};
        // The shortest text that reads back as the same double.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v.asNumber());
        out.append(buffer.data(), result.ptr);
        break;
    }
    case Json::Type::String: writeString(out, v.asString()); break;
    case Json::Type::Array: {
        // Lists of numbers stay on one line; lists of objects take a line each.
        bool flat = true;
        // A list is flat only when none of its items is an object or a list. An empty list is flat
        // and is written as [].
        for (const Json& item : v.items()) flat = flat && item.type() != Json::Type::Object && item.type() != Json::Type::Array;
        out += '[';
        for (std::size_t k = 0; k < v.items().size(); ++k) {
            if (k > 0) out += flat ? ", " : ",";
            if (!flat) out += "\n" + indent;
            write(out, v.items()[k], level + 1);
        }
        // Puts the closing bracket of a multi-line list on its own line at the parent's indent.
        if (!flat && !v.items().empty()) out += "\n" + closing;
        out += ']';
        break;
    }
    case Json::Type::Object: {
        out += '{';
        for (std::size_t k = 0; k < v.members().size(); ++k) {
            out += k > 0 ? ",\n" : "\n";
            out += indent;
            writeString(out, v.members()[k].first);
            out += ": ";
            write(out, v.members()[k].second, level + 1);
        }
        // An empty object gets no line break and is written as {}.
        if (!v.members().empty()) out += "\n" + closing;
        out += '}';
        break;
    }
    }
}

}  // namespace

// On success the problem is nullopt. On failure the value is a null Json, so a caller checks the
// problem first.
JsonRead readJson(std::string_view text) {
    try {
        return {Reader(text).document(), std::nullopt};
    } catch (const Failure& f) {
        return {Json(), f.problem};
    }
}

// The value is written from level 0, and the text always ends in one line feed.
std::string jsonText(const Json& value) {
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}
