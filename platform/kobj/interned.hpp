#pragma once
// Interned host names: the host keeps each distinct class, type or package name once and
// passes small ids around. Id 0 is the empty name.
#include <cstdint>
#include <string>

namespace kobj::internal {

struct IdEmptyPolicy {};

} // namespace kobj::internal

namespace kobj {

template <class Policy>
class COSInternedBase {
public:
    COSInternedBase() noexcept = default;
    explicit COSInternedBase(std::uint32_t id) noexcept : m_id(id) {}

    std::uint32_t id() const noexcept { return m_id; }
    bool empty() const noexcept { return m_id == 0; }
    // The name's text; "" for the empty id.
    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }

    friend bool operator==(COSInternedBase a, COSInternedBase b) noexcept { return a.m_id == b.m_id; }

private:
    std::uint32_t m_id = 0;
};

using InternedName = COSInternedBase<internal::IdEmptyPolicy>;

} // namespace kobj

namespace kobj::internal {

// The id of `name`, made on first sight; the empty string gives the empty id. Safe to call
// from any thread.
InternedName makeInterned(const std::string& name);
// Copies the C string first; a null pointer is refused with std::logic_error, as building a
// string of it would.
InternedName makeInterned(const char* name);

} // namespace kobj::internal
