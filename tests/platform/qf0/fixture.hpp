#pragma once
// A small element class written against the runtime the way generated classes are: one
// int attribute (index 1) with a setter, a storage that saves it, and its own metaclass;
// `children` (2) names a plain link, `parts` (3) a containment.
#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <new>
#include <vector>

namespace fixture {

using namespace qf::zero;

struct Meta {
    Model model = Model::create();
    meta::Class cls{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Counter", nullptr)};
    meta::Property count{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"count", cls.getImpl())};
    meta::Property children{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"children", cls.getImpl())};
    meta::Property parts{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"parts", cls.getImpl())};

    Meta()
    {
        count.impl()->setIndex(1);
        children.impl()->setIndex(2);
        parts.impl()->setIndex(3);
        parts.impl()->setIsComposite(true);
    }
    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

class Counter : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;
    static Counter create(const Model& model, const boost::uuids::uuid& uuid = boost::uuids::nil_uuid());
    Impl* impl() const;
};

class Counter::Impl : public ModelElement::Impl {
public:
    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        int oldCount = 0;
        void revertUnchanged(ModelElement::Impl* e) override
        {
            if (isChanged(1) && static_cast<Counter::Impl*>(e)->count == oldCount) {
                setChanged(1, false);
            }
        }
    };

    using ModelElement::Impl::Impl;

    int count = 0;
    // How often the runtime copied the count to keep it for an undo.
    mutable int saves = 0;
    // What the runtime asked this owner to let go of, by property index.
    std::vector<std::uint64_t> inverseRemoved;
    // Makes putting the old count back fail, as a restore that runs out of memory does.
    bool failRestore = false;

    void inverseRemove(const ModelElement&, const meta::Property& p) override { inverseRemoved.push_back(p.impl()->getIndex()); }

    void setCount(int value)
    {
        if (value == count) {
            return;
        }
        Transaction t = getModel().getImpl()->beginTransaction(false);
        notifyModifying(1);
        count = value;
        t.commit();
    }
    // The same change made in the open transaction, as the runtime's upkeep operations make
    // theirs: no transaction of its own.
    void changeCountInOpen(int value)
    {
        notifyModifying(1);
        count = value;
    }

    const meta::Class& getMetaClass() const override { return Meta::get().cls; }
    ModelElement::Impl::Storage* createStorage() const override
    {
        return new Storage(getUuid(), getModel(), getMetaClass(), 2);
    }
    void copyValue(ModelElement::Impl::Storage* s, unsigned long index) const override
    {
        if (index == 1) {
            static_cast<Storage*>(s)->oldCount = count;
            ++saves;
        }
    }
    void copyStateFromStorage(ModelElement::Impl::Storage* s) override
    {
        if (failRestore) {
            throw std::bad_alloc();
        }
        if (s->isChanged(1)) {
            count = static_cast<Storage*>(s)->oldCount;
        }
    }
};

inline Counter::Impl* Counter::impl() const { return static_cast<Impl*>(m_impl); }

inline Counter Counter::create(const Model& model, const boost::uuids::uuid& uuid)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    Counter handle(new Impl(model, uuid));
    handle.getImpl()->notifyCreated();
    t.commit();
    return handle;
}

} // namespace fixture
