#pragma once
// A small JSON writer for the command line's output: one document, built in
// order, with commas and nesting kept by the writer. Strings are escaped as
// JSON requires; bytes that are not valid UTF-8 become U+FFFD, so the output
// always parses.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintaro::cli {

std::string jsonString(std::string_view utf8);

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);

    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int v) { return value(static_cast<std::int64_t>(v)); }
    JsonWriter& value(std::int64_t v);
    JsonWriter& value(std::uint32_t v) { return value(static_cast<std::int64_t>(v)); }
    JsonWriter& value(double v);   // integral values without fraction; NaN/inf as null
    JsonWriter& null();

    // key + value in one call.
    template <class T>
    JsonWriter& field(std::string_view k, const T& v) {
        key(k);
        return value(v);
    }

    // The document, with a final line break. Misuse (a value without key in
    // an object, a key in an array, a second document, an open container)
    // throws std::logic_error.
    std::string str() const;

private:
    struct Open {
        bool object;   // an object (keys and values) or an array (values)
        bool empty;    // nothing written in it yet
    };
    void beforeValue();
    void comma();
    std::string m_out;
    std::vector<Open> m_open;
    bool m_afterKey = false;
};

}  // namespace quintaro::cli
