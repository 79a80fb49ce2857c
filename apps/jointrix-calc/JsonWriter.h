#pragma once

// The one writer of the JSON objects jointrix-calc prints: a check's and a weld group's.

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace calccli {

// Writes one JSON object, members in the order given. Every text it writes is a name from a
// table of names, which needs no escapes.
class JsonWriter
{
public:
    void key(std::string_view name)
    {
        if (!m_first)
            m_text += ',';
        m_first = false;
        m_text.append("\"").append(name).append("\":");
    }
    void value(double number)
    {
        if (!std::isfinite(number)) {
            m_text += "null";
            return;
        }
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_text.append(buffer, end);
    }
    void value(std::optional<double> number)
    {
        if (number)
            value(*number);
        else
            m_text += "null";
    }
    void value(bool on) { m_text += on ? "true" : "false"; }
    void text(std::string_view name) { m_text.append("\"").append(name).append("\""); }
    void null() { m_text += "null"; }

    template<typename T> void member(std::string_view name, const T &v)
    {
        key(name);
        value(v);
    }
    void textMember(std::string_view name, std::string_view v)
    {
        key(name);
        text(v);
    }

    // An object or array opens after its key, or as an element of an array.
    void open(char bracket)
    {
        if (m_inArray && !m_first)
            m_text += ',';
        m_text += bracket;
        m_first = true;
        m_inArray = bracket == '[';
    }
    void close(char bracket, bool inArray = false)
    {
        m_text += bracket;
        m_first = false;
        m_inArray = inArray;
    }

    // A member that is an object of numbers.
    void object(std::string_view name,
                std::initializer_list<std::pair<std::string_view, double>> members)
    {
        key(name);
        open('{');
        for (const auto &[field, number] : members)
            member(field, number);
        close('}');
    }

    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
    bool m_first = true;
    bool m_inArray = false;
};

} // namespace calccli
