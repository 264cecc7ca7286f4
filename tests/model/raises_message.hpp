#pragma once
// Whether a call raised one framework catalogue message, for the model tests of every domain.
#include "framework/values/exception.hpp"

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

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

using Texts = std::vector<std::u16string>;

// The UTF-16 arguments of the message M that a call raised, in placeholder order; none when
// it raised nothing, another message, or an argument of another kind.
template <class M>
std::optional<Texts> argumentsRaised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::Exception<M, std::exception, void>& e) {
        Texts texts;
        for (const auto& argument : e.GetBaseMsgIDObj().arguments()) {
            const auto* text = std::get_if<std::u16string>(&argument);
            if (text == nullptr) {
                return std::nullopt;
            }
            texts.push_back(*text);
        }
        return texts;
    } catch (...) {
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace model_test
