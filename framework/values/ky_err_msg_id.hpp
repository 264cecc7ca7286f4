#pragma once
// Raising an error under a host message key: the host sees the error first, through its
// own error path, and the caller then gets it thrown.
#include <exception>
#include <type_traits>

#include "foundation/host/legacy_ky_error.hpp"
#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"

template <class Key>
    requires std::is_same_v<Key, component_Tarvo::catalog_class::key_InvalidHandle>
[[noreturn]] void kyErrMsgId(const Key& key)
{
    const foundation::core::except::Exception<Key, std::exception, void> error(key);
    matrix::detail::do_legacy_ky_error(error);
    // The host returned: the error still has to leave the caller.
    throw error;
}
