/*
 * Builds a catalogue message from an id and UTF-16 arguments, and throws it inside an exception
 * that keeps its own copy.
 */
#include "qf0/errors/framework_error.hpp"

#include <utility>

namespace qf::zero {
namespace {

class RuntimeMessage : public resource_core::BaseMsgID {
public:
    // The base receives the argument count before the body moves the strings out; args[i] becomes
    // argument i.
    RuntimeMessage(std::string_view id, std::vector<std::u16string> args) : BaseMsgID("qf0:messages", id, args.size())
    {
        for (std::size_t i = 0; i < args.size(); ++i) {
            setArgument(i, std::move(args[i]));
        }
    }
};

} // namespace

// m_errorId is computed from m_message, so m_message must stay declared before it in the class.
FrameworkError::FrameworkError(std::string id, std::vector<std::u16string> args)
    : m_message(RuntimeMessage(id, std::move(args))), m_errorId(get_error_id(m_message))
{
}

FrameworkError::~FrameworkError() noexcept = default;

const boost::exception_detail::clone_base* FrameworkError::clone() const { return new FrameworkError(*this); }

void FrameworkError::rethrow() const { throw FrameworkError(*this); }

const char* FrameworkError::what() const noexcept { return IException::what(); }

void raiseFrameworkError(std::string id, std::vector<std::u16string> args)
{
    throw FrameworkError(std::move(id), std::move(args));
}

} // namespace qf::zero
