#pragma once
// The two levels of the clock and of the task-hierarchy records of the execution-scheduling
// client data, written once over a family F of records:
//   IdentifiedRecord<F>  (abstract)  "id" (index 1, a UTF-16 string)
//   NamedRecord<F>       (concrete)  "name" (index 2, a UTF-16 string) and "linkedSet"
//                                    (index 3, a plain reference to the family's set record)
// Each level has its implementation object, its storage of old values and its builder level,
// so classes of other packages derive from the named record as from a class of their own.
// F gives the metaclasses and property handles, the set class (F::LinkedSet), the identifier
// type that setId takes (F::Id) and its text (F::idText).
#include "qf0/element/builder.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/element/orchestrator.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/query/constrainables.hpp"
#include "qf0/value/value.hpp"

#include <boost/uuid/uuid.hpp>

#include <memory>
#include <string>

namespace cvexec::mm::sto {

namespace records {

using qf::zero::ModelElement;
using Tag = ModelElement::Impl::ReflectionPrivateTag;
inline constexpr long NOT_MINE = -1;

// The model a change of `self` is made in. A destroyed element has left its model: with no
// transaction to change it in, its writes are refused before anything reads what it names.
inline qf::zero::Model modelToChange(const ModelElement::Impl& self)
{
    qf::zero::Model model = self.getModel();
    if (!model) {
        qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
    }
    return model;
}

// A setter's work: refused on a proxy, nothing when the value is the stored one, otherwise
// the change of property `index` in a transaction of the element's model.
template <class T>
void assign(ModelElement::Impl& self, unsigned long index, T& field, const T& value)
{
    if (self.isProxy()) {
        qf::zero::raiseFrameworkError("CannotModifyProxy");
    }
    if (field == value) {
        return;
    }
    qf::zero::Transaction transaction = modelToChange(self).getImpl()->beginTransaction(false);
    self.notifyModifying(index);
    field = value;
    transaction.commit();
}

// What a builder does with the index its levels answered: sets that bit, or hands a property
// no level knows to the framework's builder.
template <class Arg>
void setOrHandOn(ModelElement::Builder& builder, long index, const qf::zero::meta::Property& p, Arg& arg)
{
    if (index == NOT_MINE) {
        builder.ModelElement::Builder::setOrAdd(p, arg);
        return;
    }
    builder.bits().set(static_cast<std::size_t>(index));
}

inline bool isOwn(const qf::zero::meta::Property& p, const qf::zero::meta::Property& own) noexcept
{
    return p.getImpl() && p.getImpl() == own.getImpl();
}

} // namespace records

template <class F>
class IdentifiedRecord : public qf::zero::ModelElement {
public:
    class Impl;

    IdentifiedRecord() noexcept = default;
    explicit IdentifiedRecord(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}
    Impl* impl() const noexcept { return static_cast<Impl*>(m_impl); }

    static const qf::zero::meta::Class& metaClass() { return F::dataClass(); }

    // The records' query table adds no member of its own.
    class Constrainables : public qf::zero::ModelElement::Constrainables {
    public:
        using qf::zero::ModelElement::Constrainables::Constrainables;
    };
};

template <class F>
class IdentifiedRecord<F>::Impl : public qf::zero::ModelElement::Impl {
public:
    class Storage;
    class BuilderImpl;
    template <class B>
    class BuilderBase;

    Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid) : qf::zero::ModelElement::Impl(model, uuid) {}
    Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid);
    Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid, const qf::zero::ProxyId& id)
        : qf::zero::ModelElement::Impl(model, uuid, id)
    {
    }
    ~Impl() override { markDeleting(); }

    const std::u16string& getId() const noexcept { return m_id; }
    // Nothing to add once made, no children to make.
    void fillFromBuilder(const BuilderImpl&) {}
    void cascadeCreation(BuilderImpl&) {}

    const qf::zero::meta::Class& getMetaClass() const override { return F::dataClass(); }
    bool hasPropertyValue(const qf::zero::meta::Property& p, const records::Tag& tag) const override;
    qf::zero::Value getPropertyValue(const qf::zero::meta::Property& p, const records::Tag& tag) const override;
    void setPropertyValue(const qf::zero::meta::Property& p, const qf::zero::Value& v, const records::Tag& tag) override;
    void copyValue(qf::zero::ModelElement::Impl::Storage* s, unsigned long index) const override;
    void copyStateFromStorage(qf::zero::ModelElement::Impl::Storage* s) override;
    qf::zero::meta::Property getPropertyByIndex(unsigned long index) const override;

protected:
    std::u16string m_id;
};

template <class F>
class IdentifiedRecord<F>::Impl::Storage : public qf::zero::ModelElement::Impl::Storage {
public:
    using qf::zero::ModelElement::Impl::Storage::Storage;
    void revertUnchanged(qf::zero::ModelElement::Impl* element) override;
    qf::zero::Value getOldValue(const qf::zero::meta::Property& p, const records::Tag& tag) const override;

    std::u16string m_id;
};

// The first builder level above the framework's builder.
template <class F>
class IdentifiedRecord<F>::Impl::BuilderImpl {
public:
    explicit BuilderImpl(qf::zero::ModelElement::Builder& anchor) : m_anchor(anchor) {}
    virtual ~BuilderImpl() = default;
    BuilderImpl(const BuilderImpl&) = delete;
    BuilderImpl& operator=(const BuilderImpl&) = delete;

    qf::zero::ModelElement::Builder& frameworkBuilder() const noexcept { return m_anchor; }
    // The index of a property this level takes, or -1.
    long doSetOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v);
    long doSetOrAdd(const qf::zero::meta::Property&, std::unique_ptr<qf::zero::ModelElement::Builder>&) { return records::NOT_MINE; }
    long doSetOrAddDown(const qf::zero::meta::Property& p, const qf::zero::Value& v) { return doSetOrAdd(p, v); }
    long doSetOrAddDown(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child)
    {
        return doSetOrAdd(p, child);
    }
    std::u16string getId() const { return m_anchor.isSet(1) ? m_id : std::u16string(); }
    void doSetId(const std::u16string& id) { m_id = id; }

private:
    qf::zero::ModelElement::Builder& m_anchor;
    std::u16string m_id;
};

// This level makes no element: the record is abstract.
template <class F>
template <class B>
class IdentifiedRecord<F>::Impl::BuilderBase : public qf::zero::ModelElement::Builder, protected IdentifiedRecord<F>::Impl::BuilderImpl {
    using Level = typename IdentifiedRecord<F>::Impl::BuilderImpl;

public:
    explicit BuilderBase(unsigned long bits) : qf::zero::ModelElement::Builder(bits), Level(static_cast<qf::zero::ModelElement::Builder&>(*this)) {}
    BuilderBase(const qf::zero::Model& model, unsigned long bits)
        : qf::zero::ModelElement::Builder(model, bits), Level(static_cast<qf::zero::ModelElement::Builder&>(*this))
    {
    }
    using Level::doSetId;
    using Level::getId;
    void setOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v) override
    {
        records::setOrHandOn(*this, Level::doSetOrAddDown(p, v), p, v);
    }
    void setOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child) override
    {
        records::setOrHandOn(*this, Level::doSetOrAddDown(p, child), p, child);
    }
};

template <class F>
class NamedRecord : public IdentifiedRecord<F> {
public:
    class Impl;
    class Builder;

    NamedRecord() noexcept = default;
    explicit NamedRecord(const Impl* impl) noexcept : IdentifiedRecord<F>(impl) {}
    Impl* impl() const noexcept { return static_cast<Impl*>(this->m_impl); }

    static const qf::zero::meta::Class& metaClass() { return F::namedClass(); }
    // A new record in `model`, made in a transaction of its own.
    static NamedRecord create(const qf::zero::Model& model, const boost::uuids::uuid& uuid = boost::uuids::uuid{});

    class Constrainables : public IdentifiedRecord<F>::Constrainables {
    public:
        using IdentifiedRecord<F>::Constrainables::Constrainables;
    };
};

template <class F>
class NamedRecord<F>::Impl : public IdentifiedRecord<F>::Impl {
    using Identified = typename IdentifiedRecord<F>::Impl;

public:
    class Storage;
    class BuilderImpl;
    template <class B>
    class BuilderBase;

    Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid) : Identified(model, uuid) {}
    Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid);
    Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid, const qf::zero::ProxyId& id) : Identified(model, uuid, id) {}
    ~Impl() override { this->markDeleting(); }

    const std::u16string& getName() const noexcept { return m_name; }
    const typename F::LinkedSet& getLinkedSet() const noexcept { return m_linkedSet; }
    void setName(const std::u16string& name) { records::assign(*this, 2, m_name, name); }
    void setLinkedSet(const typename F::LinkedSet& set);
    void fillFromBuilder(const BuilderImpl&) {}
    void cascadeCreation(BuilderImpl&) {}

    const qf::zero::meta::Class& getMetaClass() const override { return F::namedClass(); }
    bool hasPropertyValue(const qf::zero::meta::Property& p, const records::Tag& tag) const override;
    qf::zero::Value getPropertyValue(const qf::zero::meta::Property& p, const records::Tag& tag) const override;
    void setPropertyValue(const qf::zero::meta::Property& p, const qf::zero::Value& v, const records::Tag& tag) override;
    // The reference is this record's only link.
    void basicDisassociateAll() override;
    qf::zero::ModelElement::Impl::Changes* createChanges() const override;
    qf::zero::ModelElement::Impl::Storage* createStorage() const override;
    void copyValue(qf::zero::ModelElement::Impl::Storage* s, unsigned long index) const override;
    void copyStateFromStorage(qf::zero::ModelElement::Impl::Storage* s) override;
    qf::zero::meta::Property getPropertyByIndex(unsigned long index) const override;
    // The record's identifier, property 1: a change like any setter's.
    virtual void setId(const typename F::Id& id);

protected:
    std::u16string m_name;
    typename F::LinkedSet m_linkedSet;
};

template <class F>
class NamedRecord<F>::Impl::Storage : public IdentifiedRecord<F>::Impl::Storage {
public:
    using IdentifiedRecord<F>::Impl::Storage::Storage;
    void revertUnchanged(qf::zero::ModelElement::Impl* element) override;
    qf::zero::Value getOldValue(const qf::zero::meta::Property& p, const records::Tag& tag) const override;

    std::u16string m_name;
    typename F::LinkedSet m_linkedSet;
};

template <class F>
class NamedRecord<F>::Impl::BuilderImpl {
public:
    using Anchor = typename IdentifiedRecord<F>::Impl::BuilderImpl;
    explicit BuilderImpl(Anchor& anchor) : m_anchor(anchor) {}
    virtual ~BuilderImpl() = default;
    BuilderImpl(const BuilderImpl&) = delete;
    BuilderImpl& operator=(const BuilderImpl&) = delete;

    qf::zero::ModelElement::Builder& frameworkBuilder() const noexcept { return m_anchor.frameworkBuilder(); }
    Anchor& anchor() const noexcept { return m_anchor; }
    long doSetOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v);
    long doSetOrAdd(const qf::zero::meta::Property&, std::unique_ptr<qf::zero::ModelElement::Builder>&) { return records::NOT_MINE; }
    long doSetOrAddDown(const qf::zero::meta::Property& p, const qf::zero::Value& v)
    {
        const long r = doSetOrAdd(p, v);
        return r != records::NOT_MINE ? r : m_anchor.doSetOrAddDown(p, v);
    }
    long doSetOrAddDown(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child)
    {
        const long r = doSetOrAdd(p, child);
        return r != records::NOT_MINE ? r : m_anchor.doSetOrAddDown(p, child);
    }
    std::u16string getName() const { return frameworkBuilder().isSet(2) ? m_name : std::u16string(); }
    typename F::LinkedSet getLinkedSet() const { return frameworkBuilder().isSet(3) ? m_linkedSet : typename F::LinkedSet(); }
    void doSetName(const std::u16string& name) { m_name = name; }
    void doSetLinkedSet(const typename F::LinkedSet& set) { m_linkedSet = set; }

private:
    Anchor& m_anchor;
    std::u16string m_name;
    typename F::LinkedSet m_linkedSet;
};

template <class F>
template <class B>
class NamedRecord<F>::Impl::BuilderBase : public IdentifiedRecord<F>::Impl::template BuilderBase<B>,
                                          protected NamedRecord<F>::Impl::BuilderImpl {
    using Below = typename IdentifiedRecord<F>::Impl::template BuilderBase<B>;
    using Level = typename NamedRecord<F>::Impl::BuilderImpl;

public:
    explicit BuilderBase(unsigned long bits) : Below(bits), Level(static_cast<typename Level::Anchor&>(*this)) {}
    BuilderBase(const qf::zero::Model& model, unsigned long bits) : Below(model, bits), Level(static_cast<typename Level::Anchor&>(*this)) {}
    using Level::doSetLinkedSet;
    using Level::doSetName;
    using Level::getLinkedSet;
    using Level::getName;
    void setOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v) override
    {
        records::setOrHandOn(*this, Level::doSetOrAddDown(p, v), p, v);
    }
    void setOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child) override
    {
        records::setOrHandOn(*this, Level::doSetOrAddDown(p, child), p, child);
    }

protected:
    // The record of this level, within the creation its builder takes part in.
    qf::zero::ModelElement doCreate(bool skipCascade, const boost::uuids::uuid& uuid) override
    {
        using Creation = qf::zero::ModelElement::Builder::Orchestrator;
        const auto make = [&] {
            NamedRecord<F> element(new typename NamedRecord<F>::Impl(static_cast<Level&>(*this), uuid));
            if (!skipCascade) {
                element.getImpl()->notifyCreated();
                element.impl()->cascadeCreation(static_cast<Level&>(*this));
            }
            return qf::zero::ModelElement(element);
        };
        if (Creation* orchestrator = this->getOrchestrator()) {
            if (qf::zero::ModelElement made = orchestrator->getCreatedElement(this)) {
                return made;
            }
            return make();
        }
        Creation orchestrator(this);
        qf::zero::ModelElement element = make();
        orchestrator.commit();
        return element;
    }
};

template <class F>
class NamedRecord<F>::Builder : public NamedRecord<F>::Impl::template BuilderBase<typename NamedRecord<F>::Builder> {
    using Base = typename NamedRecord<F>::Impl::template BuilderBase<typename NamedRecord<F>::Builder>;

public:
    static constexpr unsigned long BITS = 4;
    Builder() : Base(BITS) {}
    explicit Builder(const qf::zero::Model& model) : Base(model, BITS) {}
    const qf::zero::meta::Class& getMetaClass() const override { return F::namedClass(); }
};

} // namespace cvexec::mm::sto
