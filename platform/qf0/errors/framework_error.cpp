#include "qf0/errors/framework_error.hpp"

#include "foundation/i18n/utf.hpp"

namespace qf::zero {
namespace {

std::string describe(const std::string& id, const std::vector<std::u16string>& args)
{
    std::string text = "qf0:messages:" + id;
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i == 0 ? " (" : ", ") + fl::i18n::ustring_to_utf8(args[i]);
    }
    if (!args.empty()) {
        text += ")";
    }
    return text;
}

} // namespace

FrameworkError::FrameworkError(std::string id, std::vector<std::u16string> args)
    : std::runtime_error(describe(id, args)), m_catalog("qf0:messages"), m_id(std::move(id)), m_args(std::move(args))
{
}

void raiseFrameworkError(std::string id, std::vector<std::u16string> args)
{
    throw FrameworkError(std::move(id), std::move(args));
}

} // namespace qf::zero
