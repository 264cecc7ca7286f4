#pragma once
// The refusal every collection kind raises for an element or a source of another class, and
// the class names it carries: the offered class first, then the collection's element class.
#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <utility>
#include <vector>

namespace collections_fixture {

using IncompatibleTypesRefused =
    foundation::core::except::Exception<qf0::messages::CannotAddIncompatibleTypes, std::exception, void>;

// Runs `call`, which must raise the refusal, and returns the refusal's arguments; empty, and a
// failure noted, when nothing was refused.
template <class F>
std::vector<resource_core::BaseMsgID::Argument> refusalArguments(F&& call)
{
    try {
        std::forward<F>(call)();
    } catch (const IncompatibleTypesRefused& refusal) {
        EXPECT_EQ(refusal.GetBaseMsgIDObj().catalog(), "qf0:messages");
        EXPECT_EQ(refusal.GetBaseMsgIDObj().id(), "CannotAddIncompatibleTypes");
        return refusal.GetBaseMsgIDObj().arguments();
    }
    ADD_FAILURE() << "no refusal";
    return {};
}

} // namespace collections_fixture
