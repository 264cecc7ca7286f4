#pragma once
// Change records of an element inside a transaction: which properties changed (one bit per
// property index) and, in the storage, the old values the element's class saves there.
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model.hpp"

#include <boost/dynamic_bitset.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>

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

// Old values are kept per property saved, not per property of the class: a record whose first
// change names one property holds that one value. They sit one after another, each behind a
// header that names its property and how to destroy it, first in the storage's own bytes, then
// in blocks that double; a value never moves once placed, so its place stays valid while the
// storage lives. What a value is and how it is copied is the business of the one who saves it.
class ModelElement::Impl::Storage : public ModelElement::Impl::Changes {
public:
    using Changes::Changes;
    ~Storage() override;

    // The value saved for property `index`, or null.
    void* findSaved(unsigned long index) const noexcept;
    // Room for a value of `size` bytes aligned to at most 8, which the caller constructs there
    // and then files with keepSaved; nothing is filed if the construction fails.
    void* roomForSaved(std::size_t size);
    void keepSaved(unsigned long index, std::size_t size, void (*destroy)(void*) noexcept) noexcept;

    virtual void setOldContainer(const ModelElement& container, const meta::Property& property);
    // Clears the bit of every property whose saved value equals the element's current one.
    virtual void revertUnchanged(ModelElement::Impl* element);
    // The saved value of `property`; an empty value for a property no level saves.
    virtual Value getOldValue(const meta::Property& property, const ReflectionPrivateTag& tag) const;

    const ModelElement& getOldContainer() const noexcept { return m_oldContainer; }
    const meta::Property& getOldContainingProperty() const noexcept { return m_oldContainingProperty; }

private:
    struct Saved;
    struct Block;
    template <class F>
    static void* walk(unsigned char* bytes, std::uint32_t used, F&& f) noexcept;
    void dropSaved() noexcept;
    // Room for a few values of the usual sizes (a text, a handle, a number each with its header).
    static constexpr std::uint32_t OWN_BYTES = 96;

    ModelElement m_oldContainer;
    meta::Property m_oldContainingProperty;
    Block* m_blocks = nullptr; // newest first; values go to the newest while it has room
    std::uint32_t m_ownUsed = 0;
    alignas(8) unsigned char m_own[OWN_BYTES];
};

} // namespace qf::zero
