#pragma once
// Asserts that a call raises a framework message of a given class with given arguments.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"

namespace values_fixture {

template <class M, class Call>
void expectMessage(Call&& call, const std::vector<resource_core::BaseMsgID::Argument>& arguments)
{
    try {
        call();
        ADD_FAILURE() << "no message raised";
    } catch (const foundation::core::except::Exception<M, std::exception, void>& e) {
        EXPECT_EQ(e.GetBaseMsgIDObj().catalog(), "qf0:messages");
        EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), arguments);
    }
}

// CannotCastIncompatibleTypes naming the type the refused value holds.
template <class Call>
void expectCastRefused(Call&& call, const std::u16string& heldTypeName)
{
    expectMessage<qf0::messages::CannotCastIncompatibleTypes>(std::forward<Call>(call), {heldTypeName});
}

} // namespace values_fixture
