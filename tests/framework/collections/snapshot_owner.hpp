#pragma once
// An owner element that keeps one collection under one property and, the way generated
// element classes do, saves the collection's old value (members and proxies) as a detached
// copy in its change storage, so that an abandoned transaction restores it. `Collection` is
// built as (owner, property, opposite). Saved and restored through the helpers the generated
// classes use, with a detached copy made as theirs are: no owner, no opposite.
#include "framework/element/collection_snapshot.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <cstdint>
#include <memory>

namespace collections_fixture {

template <class Collection>
class SnapshotOwner : public qf::zero::ModelElement::Impl {
    using Base = qf::zero::ModelElement::Impl;

public:
    class Storage : public Base::Storage {
    public:
        using Base::Storage::Storage;
        std::unique_ptr<Collection> saved; // absent when the collection held nothing at all
    };

    SnapshotOwner(const qf::zero::Model& model, const qf::zero::meta::Class& metaclass,
                  const qf::zero::meta::Property& property)
        : Base(model, boost::uuids::nil_uuid()), collection(this, property, nullptr), m_metaclass(metaclass)
    {
    }

    const qf::zero::meta::Class& getMetaClass() const override { return m_metaclass; }

    // A child leaving for another container takes itself out of the collection without notice.
    void inverseRemove(const qf::zero::ModelElement& child, const qf::zero::meta::Property& p) override
    {
        if (p == collection.getCollectionProperty()) {
            _basicRemove(&collection, child);
            return;
        }
        Base::inverseRemove(child, p);
    }

    Base::Storage* createStorage() const override
    {
        return new Storage(getUuid(), getModel(), getMetaClass(), static_cast<unsigned long>(index() + 1));
    }

    // A collection that holds only proxies is saved too: its members are empty, its proxies are not.
    void copyValue(Base::Storage* storage, unsigned long propertyIndex) const override
    {
        if (propertyIndex == index()) {
            cv::element::saveSnapshot(static_cast<Storage*>(storage)->saved, &collection, [this] { return detached(); });
        }
    }

    void copyStateFromStorage(Base::Storage* storage) override
    {
        if (storage->isChanged(static_cast<unsigned long>(index()))) {
            cv::element::restoreFrom(collection, static_cast<Storage*>(storage)->saved.get(), [this] { return detached(); });
        }
    }

    Collection collection;

private:
    std::uint64_t index() const { return collection.getCollectionProperty().impl()->getIndex(); }
    std::unique_ptr<Collection> detached() const
    {
        return std::make_unique<Collection>(nullptr, collection.getCollectionProperty(), nullptr);
    }

    const qf::zero::meta::Class& m_metaclass;
};

} // namespace collections_fixture
