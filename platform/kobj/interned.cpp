#include "kobj/interned.hpp"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace {

struct InternTable {
    std::mutex mutex;
    std::deque<std::string> names{std::string()}; // deque: references stay valid as it grows
    std::unordered_map<std::string, std::uint32_t> ids;
};

InternTable& table()
{
    static InternTable* const instance = new InternTable; // lives to the end, for late callers
    return *instance;
}

} // namespace

template <>
const std::string& kobj::InternedName::str() const
{
    InternTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.names.at(m_id);
}

kobj::InternedName kobj::internal::makeInterned(const std::string& name)
{
    if (name.empty()) {
        return InternedName();
    }
    InternTable& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.ids.find(name);
    if (found != t.ids.end()) {
        return InternedName(found->second);
    }
    const auto id = static_cast<std::uint32_t>(t.names.size());
    t.names.push_back(name);
    t.ids.emplace(name, id);
    return InternedName(id);
}

kobj::InternedName kobj::internal::makeInterned(const char* name)
{
    if (name == nullptr) {
        throw std::logic_error("a host name cannot be made of a null pointer");
    }
    return makeInterned(std::string(name));
}
