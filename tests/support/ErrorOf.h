#pragma once
// The message of the exception `call` raises; empty when it raises none. A table of failing
// calls then reads as calls and the messages they give.

#include <exception>
#include <functional>
#include <string>

inline std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}
