#pragma once

#include <QString>

#include <optional>

// The one "value or error" of the code: what reads, parses or makes something and can fail
// returns the value, or the reason there is none.
namespace result {

template<typename T, typename Error = QString> struct ValueOr
{
    std::optional<T> value;
    Error error; // empty when there is a value

    explicit operator bool() const { return value.has_value(); }
    const T &operator*() const { return *value; }
    const T *operator->() const { return &*value; }
};

} // namespace result
