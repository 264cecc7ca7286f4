#pragma once
// Whether a call raised one framework catalogue message, for the model tests of every domain.
#include "framework/values/exception.hpp"

#include <exception>
#include <functional>
#include <stdexcept>

namespace model_test {

template <class M>
bool raises(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::Exception<M, std::exception, void>&) {
        return true;
    } catch (const foundation::core::except::Exception<M, std::logic_error, void>&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

} // namespace model_test
