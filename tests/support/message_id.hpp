#pragma once
// What a refusal said, for tests that compare the catalogue message a call raised.
#include "foundation/except/i_msg_id_exception.hpp"

#include <functional>
#include <string>

namespace test_support {

// The id of the catalogue message a call raised; empty when it raised none.
inline std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        return e.GetBaseMsgIDObj().id();
    }
    return "";
}

} // namespace test_support
