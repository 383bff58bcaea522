// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The JSON that a chart setup is kept in: a small reader that says where a
// text is not JSON, and a writer with one key per line. No Qt: the command
// line reads setups without loading a GUI library.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Members = std::vector<std::pair<std::string, Json>>;  // in the order written

    Json() = default;
    static Json boolean(bool b);
    static Json number(double x);
    static Json string(std::string s);
    static Json array(std::vector<Json> items);
    static Json object(Members members);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool asBool() const { return bool_; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return string_; }
    const std::vector<Json>& items() const { return items_; }
    const Members& members() const { return members_; }
    // The member of an object with this key, or null when there is none.
    const Json* find(std::string_view key) const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    Members members_;
};

// "number", "text", ...: how a refusal names what a value is.
std::string_view jsonTypeName(Json::Type type);

// The value of `text`, or why it is not JSON ("line 3: ..."). A key given
// twice in one object, a number outside the doubles and text that is not
// UTF-8 are refused too, and so is nesting deeper than any setup needs.
struct JsonRead {
    Json value;
    std::optional<std::string> problem;
};
JsonRead readJson(std::string_view text);

// The value as JSON text, two spaces per level, ending in a line feed.
// Numbers are written with the fewest digits that read back as the same
// double; a string must be UTF-8.
std::string jsonText(const Json& value);
