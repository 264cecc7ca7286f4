#pragma once
// Base of every meta object: a named element of the meta registry's model.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/meta_undo.hpp"

#include <cstddef>
#include <functional>
#include <string>

namespace qf::zero::meta {

class NamedElement : public ModelElement {
public:
    class Impl;
    NamedElement() noexcept = default;
    explicit NamedElement(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

class NamedElement::Impl : public ModelElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid, std::u16string name)
        : ModelElement::Impl(model, uuid), m_name(std::move(name))
    {
    }

    const std::u16string& getName() const noexcept { return m_name; }
    void setName(std::u16string name) { detail::assign(*this, m_name, std::move(name)); }

private:
    std::u16string m_name;
};

inline NamedElement::NamedElement(const Impl* impl) noexcept : ModelElement(impl) {}
inline NamedElement::Impl* NamedElement::impl() const noexcept { return static_cast<Impl*>(m_impl); }

// Meta handles key hash maps by identity of the object they refer to.
struct HandleHash {
    std::size_t operator()(const ModelElement& h) const noexcept { return std::hash<const void*>()(h.getImpl()); }
};

} // namespace qf::zero::meta
