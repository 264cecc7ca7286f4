#pragma once
// The one way the library raises a framework message: build the message in place, call
// reportException, and nothing after the call runs. The runtime raises its refusals as the
// same foundation interface, so a caller catches IMsgIDException once for both and reads
// catalog, id and arguments from the message it carries.
#include <exception>
#include <type_traits>

#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"

namespace qf::zero {

template <class M>
concept FrameworkCatalogMessage =
    std::is_same_v<M, qf0::messages::CannotModifyProxy> || std::is_same_v<M, qf0::messages::CannotCastIncompatibleTypes> ||
    std::is_same_v<M, qf0::messages::UniquenessConstraint> || std::is_same_v<M, qf0::messages::CannotAddIncompatibleTypes> ||
    std::is_same_v<M, qf0::messages::CannotAddNonExistentObject> || std::is_same_v<M, qf0::messages::CannotAddSecondObject> ||
    std::is_same_v<M, qf0::messages::CannotCreateCrossModelAssociation> || std::is_same_v<M, qf0::messages::InvalidValue> ||
    std::is_same_v<M, qf0::messages::NoSuchProperty> || std::is_same_v<M, qf0::messages::NoSuchType> ||
    std::is_same_v<M, qf0::messages::CannotCreateWithoutModel> || std::is_same_v<M, qf0::messages::NoSuchEnumLiteral> ||
    std::is_same_v<M, qf0::messages::MissingChildBuilder> || std::is_same_v<M, qf0::messages::IncompatibleChildBuilder>;

// Throws the message's exception, which carries its own copy of the message and is also
// the standard exception Std.
template <class Std = std::exception, FrameworkCatalogMessage M>
[[noreturn]] void reportException(const M& message)
{
    throw foundation::core::except::Exception<M, Std, void>(message);
}

} // namespace qf::zero
