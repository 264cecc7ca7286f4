#pragma once
// The common part of every query constrainable: its attachment and a counted handle of the
// property it names. The handle's own copy and release do the counting, so a null handle is
// never counted, and the last action of destruction is the release through the property's
// virtual removeRef.
#include "qf0/meta/property.hpp"

namespace qf::zero::query {

// V: the value type of an attribute, or the element class of a relation (which may still be
// incomplete where a table or accessor is declared). Optional: the attribute is held as
// boost::optional<V>.
template <class V, class Attachment, bool Optional>
class AbstractConstrainable {
public:
    using value_type = V;
    using attachment_type = Attachment;
    static constexpr bool is_optional = Optional;

    AbstractConstrainable(Attachment attachment, meta::Property property) noexcept
        : m_attachment(attachment), m_property(property)
    {
    }
    AbstractConstrainable(const AbstractConstrainable&) = delete;
    AbstractConstrainable& operator=(const AbstractConstrainable&) = delete;
    virtual ~AbstractConstrainable() = default;

    const Attachment& getAttachment() const noexcept { return m_attachment; }
    const meta::Property& getProperty() const noexcept { return m_property; }

private:
    Attachment m_attachment;
    meta::Property m_property;
};

} // namespace qf::zero::query
