#pragma once
// Change records of an element inside a transaction: which properties changed (one bit per
// property index) and, in the storage, the element's old container and containing property.
// Each element class derives the storage and keeps its old values in fields of its own.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model.hpp"

#include <boost/dynamic_bitset.hpp>
#include <boost/uuid/uuid.hpp>

namespace qf::zero {

class ModelElement::Impl::Changes {
public:
    Changes(const boost::uuids::uuid& uuid, const Model& model, const meta::Class& metaClass, unsigned long bitCount);
    virtual ~Changes();
    Changes(const Changes&) = delete;
    Changes& operator=(const Changes&) = delete;

    const boost::uuids::uuid& getUuid() const noexcept { return m_uuid; }
    // Records belong to their model's transaction machinery and do not keep the model alive.
    Model getModel() const noexcept { return Model(m_model); }
    const meta::Class& getMetaClass() const noexcept { return m_class; }

    std::size_t bitCount() const noexcept { return m_changed.size(); }
    bool isChanged(unsigned long index) const noexcept { return index < m_changed.size() && m_changed.test(index); }
    void setChanged(unsigned long index, bool changed = true);
    bool anyChanged() const noexcept { return m_changed.any(); }
    boost::dynamic_bitset<>& changedBits() noexcept { return m_changed; }
    const boost::dynamic_bitset<>& changedBits() const noexcept { return m_changed; }

private:
    boost::uuids::uuid m_uuid;
    Model::Impl* m_model;
    meta::Class m_class;
    boost::dynamic_bitset<> m_changed;
};

class ModelElement::Impl::Storage : public ModelElement::Impl::Changes {
public:
    using Changes::Changes;

    virtual void setOldContainer(const ModelElement& container, const meta::Property& property);
    // Clears the bit of every property whose saved value equals the element's current one.
    virtual void revertUnchanged(ModelElement::Impl* element);
    // The saved value of `property`; an empty value for a property no level saves.
    virtual Value getOldValue(const meta::Property& property, const ReflectionPrivateTag& tag) const;

    const ModelElement& getOldContainer() const noexcept { return m_oldContainer; }
    const meta::Property& getOldContainingProperty() const noexcept { return m_oldContainingProperty; }

private:
    ModelElement m_oldContainer;
    meta::Property m_oldContainingProperty;
};

} // namespace qf::zero
