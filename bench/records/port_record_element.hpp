#pragma once
// A port record class written against the runtime the way a generated element class is:
// eight attributes (the first eight of an outport record: its base's port number and seven
// texts and flag that follow), setters that open a transaction, announce the change, assign
// and commit, a change storage saving each old value, reflective reads by property handle,
// and an owner holding records in an ordered containment. The benchmark reaches it only
// through `LibraryRecord` (record_traits.hpp), so it can run on a generated class instead.
#include "framework/generic/generic_sequence.hpp"

#include "framework/values/typed_values.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <array>
#include <memory>
#include <string>
#include <tuple>

namespace records {

using namespace qf::zero;

// Property indices, as a generated class numbers them (index 0 is the framework's).
enum Field : unsigned long {
    OriginalPortNumber = 1,
    CompiledSignalLabel,
    RawBrexStorageClass,
    CoderDictionaryStorageClassName,
    CustomStorageClassName,
    BrexStorageTypeQualifier,
    BrexSignalIdentifier,
    BrexTestpoint,
    // The last index, 8, doubles as the number of fields because numbering starts at 1. A field
    // added at the end must move this along, or the folds will miss it.
    FieldCount = BrexTestpoint
};

// Describes both classes to the runtime, in a model of its own. Members are initialized in
// declaration order, so the model must stay ahead of the classes and the owner class ahead of the
// records property, whose initializers use them.
struct Meta {
    Model model = Model::create();
    meta::Class record{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"PortRecord", nullptr)};
    meta::Class owner{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"RecordOwner", nullptr)};
    std::array<meta::Property, FieldCount> fields;
    meta::Property records{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"records", owner.getImpl())};

    Meta()
    {
        // Rows must keep the order of the Field enum and of Values::fields(), since a row's
        // position alone decides its index: row 0 gets index 1, row 7 gets index 8.
        static constexpr std::array<std::pair<const char16_t*, const char16_t*>, FieldCount> rows{{
            {u"originalPortNumber", u"Integer"},
            {u"compiledSignalLabel", u"String"},
            {u"rawBrexStorageClass", u"String"},
            {u"coderDictionaryStorageClassName", u"String"},
            {u"customStorageClassName", u"String"},
            {u"BrexStorageTypeQualifier", u"String"},
            {u"BrexSignalIdentifier", u"String"},
            {u"BrexTestpoint", u"Boolean"},
        }};
        for (std::size_t i = 0; i < FieldCount; ++i) {
            fields[i] = meta::Property(new meta::Property::Impl(model, boost::uuids::nil_uuid(), rows[i].first, record.getImpl()));
            fields[i].impl()->setIndex(i + 1);
            fields[i].impl()->setType(meta::MetaRegistry::getInstance()->getPrimitiveType(rows[i].second));
        }
        // Indices count per class, so this 1 does not clash with the record's own index 1. The
        // hooks of RecordOwner::Impl test for the literal 1.
        records.impl()->setIndex(1);
        records.impl()->setIsComposite(true);
        records.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        records.impl()->setType(record);
    }
    static Meta& get()
    {
        // The constructor must not call get(), since re-entering the initialization of a local
        // static is undefined behavior.
        static Meta* const meta = new Meta(); // lives as long as the registry
        return *meta;
    }
};

// The attribute values, in property order.
struct Values {
    int originalPortNumber = 0;
    std::u16string compiledSignalLabel;
    std::u16string rawBrexStorageClass;
    std::u16string coderDictionaryStorageClassName;
    std::u16string customStorageClassName;
    std::u16string brexStorageTypeQualifier;
    std::u16string brexSignalIdentifier;
    bool brexTestpoint = false;

    // Ties the members by reference, so that std::get on the result reads or writes the member
    // itself. The folds pick members purely by position here, so reordering this list without the
    // Field enum and the Meta rows would mix up the properties.
    auto fields() { return std::tie(originalPortNumber, compiledSignalLabel, rawBrexStorageClass, coderDictionaryStorageClassName,
                                    customStorageClassName, brexStorageTypeQualifier, brexSignalIdentifier, brexTestpoint); }
};

// Strips the reference that std::tie adds: FieldType<0> is int, FieldType<7> is bool.
template <std::size_t I>
using FieldType = std::remove_reference_t<std::tuple_element_t<I, decltype(std::declval<Values&>().fields())>>;

class PortRecord : public ModelElement {
public:
    class Impl;
    PortRecord() noexcept = default;
    explicit PortRecord(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return Meta::get().record; }
    static PortRecord create(const Model& model);
    Impl* impl() const noexcept;
};

class PortRecord::Impl : public ModelElement::Impl {
public:
    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        // A slot means something only once copyValue has filled it; until then it holds a default.
        Values old;
        // Clears the changed flag of each field that has returned to its saved value, such as a
        // port number set from 5 to 9 and back to 5. The flag is tested first, so an unsaved slot
        // that happens to equal the current value plays no part.
        void revertUnchanged(ModelElement::Impl* element) override
        {
            Values& now = static_cast<PortRecord::Impl*>(element)->values;
            revertEach(now, std::make_index_sequence<FieldCount>());
        }

    private:
        template <std::size_t... I>
        void revertEach(Values& now, std::index_sequence<I...>)
        {
            ((isChanged(I + 1) && std::get<I>(now.fields()) == std::get<I>(old.fields()) ? setChanged(I + 1, false) : void()), ...);
        }
    };

    using ModelElement::Impl::Impl;

    Values values;

    template <std::size_t I>
    const FieldType<I>& get() const
    {
        // The tuple needs mutable access to the members, hence the cast; the result leaves as a
        // const reference and nothing is written through it.
        return std::get<I>(const_cast<Values&>(values).fields());
    }

    // The setter pattern: its own transaction, the announcement, the assignment, the commit.
    template <std::size_t I>
    void set(const FieldType<I>& value)
    {
        // The announcement must precede the assignment, or the value saved as old would already be
        // the new one. An equal value is not filtered out here: it goes through the same steps as
        // a real change.
        Transaction t = Model::Impl::beginTransaction(getModel(), false);
        notifyModifying(I + 1);
        std::get<I>(values.fields()) = value;
        t.commit();
    }

    // The accessors a generated class has, by the same names.
    int getOriginalPortNumber() const { return get<0>(); }
    void setOriginalPortNumber(int value) { set<0>(value); }
    const std::u16string& getCompiledSignalLabel() const { return get<1>(); }
    void setCompiledSignalLabel(const std::u16string& value) { set<1>(value); }
    const std::u16string& getRawBrexStorageClass() const { return get<2>(); }
    void setRawBrexStorageClass(const std::u16string& value) { set<2>(value); }
    const std::u16string& getCoderDictionaryStorageClassName() const { return get<3>(); }
    void setCoderDictionaryStorageClassName(const std::u16string& value) { set<3>(value); }
    const std::u16string& getCustomStorageClassName() const { return get<4>(); }
    void setCustomStorageClassName(const std::u16string& value) { set<4>(value); }
    const std::u16string& getBrexStorageTypeQualifier() const { return get<5>(); }
    void setBrexStorageTypeQualifier(const std::u16string& value) { set<5>(value); }
    const std::u16string& getBrexSignalIdentifier() const { return get<6>(); }
    void setBrexSignalIdentifier(const std::u16string& value) { set<6>(value); }
    bool getBrexTestpoint() const { return get<7>(); }
    void setBrexTestpoint(bool value) { set<7>(value); }

    const meta::Class& getMetaClass() const override { return Meta::get().record; }

    Value getPropertyValue(const meta::Property& p, const ReflectionPrivateTag& tag) const override
    {
        return valueOf(p, tag, std::make_index_sequence<FieldCount>());
    }

    ModelElement::Impl::Storage* createStorage() const override
    {
        // FieldCount + 1 is 9, covering indices 0 to 8 with the framework's own index 0.
        return new Storage(getUuid(), getModel(), getMetaClass(), FieldCount + 1);
    }
    // Saves the single field at the given index: 3 copies position 2, rawBrexStorageClass. An
    // index of 0 or above 8 matches no term of the fold and copies nothing.
    void copyValue(ModelElement::Impl::Storage* storage, unsigned long index) const override
    {
        copyEach(static_cast<Storage*>(storage)->old, index, std::make_index_sequence<FieldCount>());
    }
    // Writes back flagged fields only. The other slots of the storage hold defaults, and copying
    // them would wipe live values.
    void copyStateFromStorage(ModelElement::Impl::Storage* storage) override
    {
        restoreEach(*static_cast<Storage*>(storage), std::make_index_sequence<FieldCount>());
    }

private:
    template <std::size_t... I>
    Value valueOf(const meta::Property& p, const ReflectionPrivateTag& tag, std::index_sequence<I...>) const
    {
        // Property arguments are compared with the class's own handles by identity.
        const auto& fields = Meta::get().fields;
        Value result;
        // The fold over || stops at the first matching handle, so just that one field is wrapped
        // in a Value; the comma expression turns the assignment into true.
        const bool found = ((p.getImpl() == fields[I].getImpl() ? (result = Value::createPrimitiveValue<FieldType<I>>(p, get<I>()), true) : false) || ...);
        // A handle that is none of the eight, such as one belonging to the base, is left to the
        // base class.
        return found ? result : ModelElement::Impl::getPropertyValue(p, tag);
    }
    template <std::size_t... I>
    void copyEach(Values& old, unsigned long index, std::index_sequence<I...>) const
    {
        ((index == I + 1 ? void(std::get<I>(old.fields()) = get<I>()) : void()), ...);
    }
    template <std::size_t... I>
    void restoreEach(Storage& storage, std::index_sequence<I...>)
    {
        ((storage.isChanged(I + 1) ? void(std::get<I>(values.fields()) = std::get<I>(storage.old.fields())) : void()), ...);
    }
};

// Defined after Impl, because converting its pointer to the base needs the complete class.
inline PortRecord::PortRecord(const Impl* impl) noexcept : ModelElement(impl) {}
// An unchecked downcast: it holds only while the handle refers to a PortRecord::Impl.
inline PortRecord::Impl* PortRecord::impl() const noexcept { return static_cast<Impl*>(m_impl); }

inline PortRecord PortRecord::create(const Model& model)
{
    Transaction t = Model::Impl::beginTransaction(model, false);
    PortRecord handle(new Impl(model, boost::uuids::nil_uuid()));
    // The creation is announced while the transaction is still open and before the caller gets the
    // handle.
    handle.getImpl()->notifyCreated();
    t.commit();
    return handle;
}

using RecordSequence = ElementSequence<PortRecord>;

// Holds records in an ordered containment and saves the sequence as its old value.
class RecordOwner : public ModelElement {
public:
    class Impl;
    RecordOwner() noexcept = default;
    explicit RecordOwner(const Impl* impl) noexcept;
    static RecordOwner create(const Model& model);
    Impl* impl() const noexcept;
};

class RecordOwner::Impl : public ModelElement::Impl {
public:
    class Storage : public ModelElement::Impl::Storage {
    public:
        using ModelElement::Impl::Storage::Storage;
        std::unique_ptr<RecordSequence> old; // absent while the sequence was empty
    };

    // The live sequence is given this element as its first argument; the copies made for old
    // values get null there.
    Impl(const Model& model, const boost::uuids::uuid& uuid)
        : ModelElement::Impl(model, uuid), records(this, false, Meta::get().records.impl(), nullptr)
    {
    }

    RecordSequence records;

    const meta::Class& getMetaClass() const override { return Meta::get().owner; }
    void inverseAdd(const ModelElement& element, const meta::Property& p) override
    {
        if (p == Meta::get().records) {
            // Comes before the add, so that the sequence can still be saved without the new
            // element.
            notifyModifying(1);
            _basicAdd(&records, element);
            return;
        }
        // Properties other than the records containment are the base class's concern.
        ModelElement::Impl::inverseAdd(element, p);
    }
    void inverseRemove(const ModelElement& element, const meta::Property& p) override
    {
        if (p == Meta::get().records) {
            _basicRemove(&records, element);
            return;
        }
        ModelElement::Impl::inverseRemove(element, p);
    }
    // Two covers index 0 and the one property at index 1.
    ModelElement::Impl::Storage* createStorage() const override { return new Storage(getUuid(), getModel(), getMetaClass(), 2); }
    // Leaves the saved pointer null for an empty sequence, which spares an allocation on the first
    // add to an empty owner. copyStateFromStorage relies on this and reads null as empty.
    void copyValue(ModelElement::Impl::Storage* storage, unsigned long index) const override
    {
        if (index != 1 || records.size() == 0) {
            return;
        }
        auto& old = static_cast<Storage*>(storage)->old;
        old = std::make_unique<RecordSequence>(nullptr, false, Meta::get().records.impl(), nullptr);
        // The old value is the sequence as a whole, not the one element being added or removed.
        _basicCopyValues(old.get(), &records);
    }
    void copyStateFromStorage(ModelElement::Impl::Storage* storage) override
    {
        // Has to come before the saved pointer is read: without the flag, null means that nothing
        // was saved, not that the sequence was empty, and going on would clear live records.
        if (!storage->isChanged(1)) {
            return;
        }
        const auto& old = static_cast<Storage*>(storage)->old;
        // Gives the null case an empty source, so both cases run through the same copy and records
        // ends up empty when it was empty before the change.
        const RecordSequence nothing(nullptr, false, Meta::get().records.impl(), nullptr);
        _basicCopyValues(&records, old ? old.get() : &nothing);
    }
};

inline RecordOwner::RecordOwner(const Impl* impl) noexcept : ModelElement(impl) {}
// The same unchecked downcast as in PortRecord::impl(), valid only for a handle to a
// RecordOwner::Impl.
inline RecordOwner::Impl* RecordOwner::impl() const noexcept { return static_cast<Impl*>(m_impl); }

inline RecordOwner RecordOwner::create(const Model& model)
{
    Transaction t = Model::Impl::beginTransaction(model, false);
    RecordOwner handle(new Impl(model, boost::uuids::nil_uuid()));
    t.commit();
    return handle;
}

} // namespace records
