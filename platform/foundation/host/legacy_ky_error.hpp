#pragma once
// The host's error path for errors raised under a host message key. The stand-in host
// keeps a record of the last error handed to it, so tests can see what reached it, and
// then returns: the caller goes on to throw the error itself.
#include <cstddef>
#include <optional>
#include <string>

#include "foundation/except/i_user_exception.hpp"
#include "foundation/msg/base_msg_id.hpp"

namespace matrix::detail {

// What the host kept of one error. The error object itself does not outlive the call,
// so its parts are copied.
struct LegacyKyErrorReport {
    std::string text;                                 // the error's what()
    std::string id;                                   // GetID() of a message exception, else empty
    std::optional<resource_core::BaseMsgID> message;  // the message it carries, if any
};

// Records the error as the last one reported, then returns. If the record cannot be
// made for lack of memory, std::bad_alloc propagates and the previous record stays.
void do_legacy_ky_error(const foundation::core::except::IUserException& error);

// The last error reported since the start or the last reset.
std::optional<LegacyKyErrorReport> last_legacy_ky_error();
// How many errors have been reported since the start or the last reset.
std::size_t legacy_ky_error_count();
void reset_legacy_ky_errors();

} // namespace matrix::detail
