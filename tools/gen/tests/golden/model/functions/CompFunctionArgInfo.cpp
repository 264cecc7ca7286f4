// Generated from metamodel/ by tools/gen. Do not edit.
// Members of CompFunctionArgInfo: each hands the rows of the class's own properties to a walk and the rest to its base.
#include "model/functions/CompFunctionArgInfo.hpp"

#include "framework/element/builder_operations.hpp"
#include "meta/meta_handles.hpp"

#include <cstddef>
#include "framework/query/constrainable_kinds.hpp"

namespace ZodovIroInfoRepo {

// One row per own property: its operations, index, handle and the fields that hold it. The
// offsets are taken in classes that derive singly from a polymorphic root, which the rows rely on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct CompFunctionArgInfo::Impl::Table {
    using Impl = CompFunctionArgInfo::Impl;
    using Storage = CompFunctionArgInfo::Impl::Storage;
    using BuilderImpl = CompFunctionArgInfo::Impl::BuilderImpl;
    using BaseImpl = qf::zero::ModelElement::Impl;
    using BaseStorage = qf::zero::resolution_record::RecordedStorage;
    static qf::zero::meta::Type type_SymbDimsStr() { return qf::zero::values::standardTypeOf<std::u16string>(); }
    static std::u16string initial_SymbDimsStr() { return std::u16string{}; }
    static constexpr cv::element::AttributeExtra<std::u16string> X_SymbDimsStr{&type_SymbDimsStr, &initial_SymbDimsStr, nullptr};
    static qf::zero::meta::Type type_ArgumentType() { return qf::zero::values::standardTypeOf<int>(); }
    static int initial_ArgumentType() { return int{}; }
    static constexpr cv::element::AttributeExtra<int> X_ArgumentType{&type_ArgumentType, &initial_ArgumentType, nullptr};
    static qf::zero::meta::Type type_ComplexSignal() { return qf::zero::values::standardTypeOf<int>(); }
    static int initial_ComplexSignal() { return int{}; }
    static constexpr cv::element::AttributeExtra<int> X_ComplexSignal{&type_ComplexSignal, &initial_ComplexSignal, nullptr};
    static qf::zero::meta::Type type_PassByType() { return qf::zero::values::standardTypeOf<std::u16string>(); }
    static std::u16string initial_PassByType() { return std::u16string{}; }
    static constexpr cv::element::AttributeExtra<std::u16string> X_PassByType{&type_PassByType, &initial_PassByType, nullptr};
    static constexpr cv::element::PropertyRow rows[] = {
        {.ops = &cv::element::ValueListOps<qf::zero::PrimitiveSequence<int>>::record, .propertyOf = &::ZodovIroInfoRepo::meta_handles::propertyOf, .index = 1, .type = 18, .position = 0, .field = offsetof(Impl, m_dims), .old = offsetof(Storage, m_dims), .built = offsetof(BuilderImpl, m_dims)}, // dims
        {.ops = &cv::element::AttributeOps<std::u16string>::record, .propertyOf = &::ZodovIroInfoRepo::meta_handles::propertyOf, .index = 2, .type = 18, .position = 1, .field = offsetof(Impl, m_symbDimsStr), .old = offsetof(Storage, m_symbDimsStr), .built = offsetof(BuilderImpl, m_symbDimsStr), .extra = &X_SymbDimsStr}, // symbDimsStr
        {.ops = &cv::element::childOps, .propertyOf = &::ZodovIroInfoRepo::meta_handles::propertyOf, .index = 3, .type = 18, .position = 2, .field = offsetof(Impl, m_dataType), .old = offsetof(Storage, m_dataType), .built = offsetof(BuilderImpl, m_dataType), .extra = &cv::element::childType<ZodovIroInfoRepo::CompDataType>}, // dataType
        {.ops = &cv::element::AttributeOps<int>::record, .propertyOf = &::ZodovIroInfoRepo::meta_handles::propertyOf, .index = 4, .type = 18, .position = 3, .field = offsetof(Impl, m_argumentType), .old = offsetof(Storage, m_argumentType), .built = offsetof(BuilderImpl, m_argumentType), .extra = &X_ArgumentType}, // argumentType
        {.ops = &cv::element::AttributeOps<int>::record, .propertyOf = &::ZodovIroInfoRepo::meta_handles::propertyOf, .index = 5, .type = 18, .position = 4, .field = offsetof(Impl, m_complexSignal), .old = offsetof(Storage, m_complexSignal), .built = offsetof(BuilderImpl, m_complexSignal), .extra = &X_ComplexSignal}, // complexSignal
        {.ops = &cv::element::AttributeOps<std::u16string>::record, .propertyOf = &::ZodovIroInfoRepo::meta_handles::propertyOf, .index = 6, .type = 18, .position = 5, .field = offsetof(Impl, m_passByType), .old = offsetof(Storage, m_passByType), .built = offsetof(BuilderImpl, m_passByType), .extra = &X_PassByType}, // passByType
    };
    static constexpr const cv::element::PropertyRow* derived = nullptr;
    static constexpr std::uint8_t fieldRun[] = {0, 0, 1, 0, 0, 0};
    static constexpr std::uint8_t singleValueRows[] = {1, 3, 4, 5};
    static constexpr std::uint8_t valueListRows[] = {0};
    static constexpr std::uint8_t childRows[] = {2};
    static inline std::atomic<const void*> known[6]{};
    static constexpr cv::element::LevelRows level{.rows = rows, .first = 1, .count = 6, .fieldRun = fieldRun, .fieldRuns = 2, .derived = derived, .derivedCount = 0, .known = known, .initialising = {singleValueRows, 4}, .filling = {valueListRows, 1}, .cascading = {childRows, 1}, .destroying = {childRows, 1}, .disassociating = {childRows, 1}, .invalidating = {valueListRows, 1}};
    static constexpr const cv::element::PropertyRow& P_Dims = rows[0];
    static constexpr const cv::element::PropertyRow& P_SymbDimsStr = rows[1];
    static constexpr const cv::element::PropertyRow& P_DataType = rows[2];
    static constexpr const cv::element::PropertyRow& P_ArgumentType = rows[3];
    static constexpr const cv::element::PropertyRow& P_ComplexSignal = rows[4];
    static constexpr const cv::element::PropertyRow& P_PassByType = rows[5];
};
#pragma GCC diagnostic pop

using T_CompFunctionArgInfo = CompFunctionArgInfo::Impl::Table;

const qf::zero::meta::Class& CompFunctionArgInfo::metaClass() { return ::ZodovIroInfoRepo::meta_handles::classAt(18); }
const boost::uuids::uuid& CompFunctionArgInfo::Uuid()
{
    static const boost::uuids::uuid nil{};
    return nil;
}
CompFunctionArgInfo CompFunctionArgInfo::create(const qf::zero::Model& model, const boost::uuids::uuid& uuid)
{
    return cv::element::create<CompFunctionArgInfo, Impl>(model, uuid);
}

CompFunctionArgInfo::Impl::Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid) : qf::zero::ModelElement::Impl(model, uuid)
{
    (void)::ZodovIroInfoRepo::meta_handles::classAt(18); // loads the meta package before a collection needs it
}

CompFunctionArgInfo::Impl::Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid) : qf::zero::ModelElement::Impl(builder.frameworkBuilder(), uuid)
{
    (void)::ZodovIroInfoRepo::meta_handles::classAt(18); // loads the meta package before a collection needs it
    cv::element::initFromBuilder(T_CompFunctionArgInfo::level, *this, cv::element::levelOf(builder));
}

CompFunctionArgInfo::Impl::Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid, const qf::zero::ProxyId& id)
    : qf::zero::ModelElement::Impl(model, uuid, id)
{
    (void)::ZodovIroInfoRepo::meta_handles::classAt(18); // loads the meta package before a collection needs it
}

// A late addRef on a dying object sees the marker: stored before any field goes, then a full fence.
CompFunctionArgInfo::Impl::~Impl()
{
    m_refCount.store(qf::zero::ElementImpl::REFCOUNT_DELETING, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void CompFunctionArgInfo::Impl::fillFromBuilder(const BuilderImpl& builder)
{
    cv::element::fillFromBuilder(T_CompFunctionArgInfo::level, *this, cv::element::levelOf(builder));
    
}

void CompFunctionArgInfo::Impl::cascadeCreation(BuilderImpl& builder)
{
    cv::element::cascadeCreation(T_CompFunctionArgInfo::level, *this, cv::element::levelOf(builder));
    
}

qf::zero::PrimitiveSequence<int>& CompFunctionArgInfo::Impl::getDims() const { return cv::element::getValues<qf::zero::PrimitiveSequence<int>>(T_CompFunctionArgInfo::P_Dims, *this); }
void CompFunctionArgInfo::Impl::setSymbDimsStr(const std::u16string& value) { cv::element::setAttribute(T_CompFunctionArgInfo::P_SymbDimsStr, *this, value); }
ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::Impl::getDataType() const { return cv::element::getChild<ZodovIroInfoRepo::CompDataType>(T_CompFunctionArgInfo::P_DataType, *this); }
void CompFunctionArgInfo::Impl::setDataType(const ZodovIroInfoRepo::CompDataType& child) { cv::element::setChild(T_CompFunctionArgInfo::P_DataType, *this, child); }
ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::Impl::createIntoDataType(ZodovIroInfoRepo::CompDataType::BuilderWrapper w, const boost::uuids::uuid& uuid)
{
    return cv::element::createIntoChild<ZodovIroInfoRepo::CompDataType>(T_CompFunctionArgInfo::P_DataType, *this, w.get(), uuid);
}
void CompFunctionArgInfo::Impl::setArgumentType(const int& value) { cv::element::setAttribute(T_CompFunctionArgInfo::P_ArgumentType, *this, value); }
void CompFunctionArgInfo::Impl::setComplexSignal(const int& value) { cv::element::setAttribute(T_CompFunctionArgInfo::P_ComplexSignal, *this, value); }
void CompFunctionArgInfo::Impl::setPassByType(const std::u16string& value) { cv::element::setAttribute(T_CompFunctionArgInfo::P_PassByType, *this, value); }
std::u16string CompFunctionArgInfo::Impl::BuilderImpl::getSymbDimsStr() const { return cv::element::builtAttribute<std::u16string>(T_CompFunctionArgInfo::P_SymbDimsStr, cv::element::levelOf(*this)); }
ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::Impl::BuilderImpl::getDataType() const { return cv::element::builtChild<ZodovIroInfoRepo::CompDataType>(T_CompFunctionArgInfo::P_DataType, cv::element::levelOf(*this)); }
int CompFunctionArgInfo::Impl::BuilderImpl::getArgumentType() const { return cv::element::builtAttribute<int>(T_CompFunctionArgInfo::P_ArgumentType, cv::element::levelOf(*this)); }
int CompFunctionArgInfo::Impl::BuilderImpl::getComplexSignal() const { return cv::element::builtAttribute<int>(T_CompFunctionArgInfo::P_ComplexSignal, cv::element::levelOf(*this)); }
std::u16string CompFunctionArgInfo::Impl::BuilderImpl::getPassByType() const { return cv::element::builtAttribute<std::u16string>(T_CompFunctionArgInfo::P_PassByType, cv::element::levelOf(*this)); }

const qf::zero::meta::Class& CompFunctionArgInfo::Impl::getMetaClass() const { return CompFunctionArgInfo::metaClass(); }
void CompFunctionArgInfo::Impl::invalidate()
{
    cv::element::invalidateAll(T_CompFunctionArgInfo::level, *this);
    T_CompFunctionArgInfo::BaseImpl::invalidate();
}
bool CompFunctionArgInfo::Impl::hasPropertyValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const
{
    const cv::element::PropertyRow* row = cv::element::reflectedRow(T_CompFunctionArgInfo::level, p);
    return row ? row->ops->has(*row, *this) : T_CompFunctionArgInfo::BaseImpl::hasPropertyValue(p, tag);
}
qf::zero::Value CompFunctionArgInfo::Impl::getPropertyValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const
{
    const cv::element::PropertyRow* row = cv::element::reflectedRow(T_CompFunctionArgInfo::level, p);
    return row ? row->ops->get(*row, *this, tag) : T_CompFunctionArgInfo::BaseImpl::getPropertyValue(p, tag);
}
void CompFunctionArgInfo::Impl::setPropertyValue(const qf::zero::meta::Property& p, const qf::zero::Value& v, const ReflectionPrivateTag& tag)
{
    if (!cv::element::setReflected(T_CompFunctionArgInfo::level, *this, p, v, tag)) {
        T_CompFunctionArgInfo::BaseImpl::setPropertyValue(p, v, tag);
    }
}
void CompFunctionArgInfo::Impl::doDestroy(bool a, bool b)
{
    cv::element::destroyAll(T_CompFunctionArgInfo::level, *this, a, b);
    T_CompFunctionArgInfo::BaseImpl::doDestroy(a, b);
}
void CompFunctionArgInfo::Impl::inverseAdd(const qf::zero::ModelElement& e, const qf::zero::meta::Property& p)
{
    if (!cv::element::inverseAdd(T_CompFunctionArgInfo::level, *this, e, p)) {
        T_CompFunctionArgInfo::BaseImpl::inverseAdd(e, p);
    }
}
void CompFunctionArgInfo::Impl::inverseRemove(const qf::zero::ModelElement& e, const qf::zero::meta::Property& p)
{
    if (!cv::element::inverseRemove(T_CompFunctionArgInfo::level, *this, e, p)) {
        T_CompFunctionArgInfo::BaseImpl::inverseRemove(e, p);
    }
}
bool CompFunctionArgInfo::Impl::inverseContainsProxyTo(const qf::zero::ModelElement& e, const qf::zero::meta::Property& p) const
{
    return T_CompFunctionArgInfo::BaseImpl::inverseContainsProxyTo(e, p);
}
void CompFunctionArgInfo::Impl::disassociateIncoming() { T_CompFunctionArgInfo::BaseImpl::disassociateIncoming(); }
void CompFunctionArgInfo::Impl::convertReferencesToProxies(bool all, boost::optional<qf::zero::ProxyId>& id)
{
    T_CompFunctionArgInfo::BaseImpl::convertReferencesToProxies(all, id);
}
void CompFunctionArgInfo::Impl::basicDisassociateAll()
{
    cv::element::disassociateAll(T_CompFunctionArgInfo::level, *this);
    T_CompFunctionArgInfo::BaseImpl::basicDisassociateAll();
}
qf::zero::ModelElement::Impl::Changes* CompFunctionArgInfo::Impl::createChanges() const
{
    return new Changes(getUuid(), getModel(), getMetaClass(), 6);
}
qf::zero::ModelElement::Impl::Storage* CompFunctionArgInfo::Impl::createStorage() const
{
    return new CompFunctionArgInfo::Impl::Storage(getUuid(), getModel(), getMetaClass(), 7);
}
void CompFunctionArgInfo::Impl::copyValue(qf::zero::ModelElement::Impl::Storage* s, unsigned long index) const
{
    if (!cv::element::copyValue(T_CompFunctionArgInfo::level, *this, *s, index)) {
        T_CompFunctionArgInfo::BaseImpl::copyValue(s, index);
    }
}
void CompFunctionArgInfo::Impl::copyStateFromStorage(qf::zero::ModelElement::Impl::Storage* s)
{
    // The model stays alive while the old values go back: putting back a saved child or
    // collection drops the current ones, which may hold the last other reference to it.
    const qf::zero::Model keep = getModel();
    cv::element::restoreChanged(T_CompFunctionArgInfo::level, *this, *s);
    T_CompFunctionArgInfo::BaseImpl::copyStateFromStorage(s);
}
qf::zero::meta::Property CompFunctionArgInfo::Impl::getPropertyByIndex(unsigned long index) const
{
    const cv::element::PropertyRow* row = cv::element::indexedRow(T_CompFunctionArgInfo::level, index);
    return row ? row->handle() : T_CompFunctionArgInfo::BaseImpl::getPropertyByIndex(index);
}

CompFunctionArgInfo::Impl::Storage::Storage(const boost::uuids::uuid& uuid, const qf::zero::Model& model, const qf::zero::meta::Class& cls,
                               unsigned long bits)
    : qf::zero::resolution_record::RecordedStorage(uuid, model, cls, bits)
{
    static_assert(std::is_base_of_v<qf::zero::resolution_record::RecordedStorage, Storage>,
                  "a storage that saves containments keeps the marks of their saves");
}
CompFunctionArgInfo::Impl::Storage::~Storage() = default;
void CompFunctionArgInfo::Impl::Storage::revertUnchanged(qf::zero::ModelElement::Impl* e)
{
    cv::element::revertUnchanged(T_CompFunctionArgInfo::level, *this, *e);
    T_CompFunctionArgInfo::BaseStorage::revertUnchanged(e);
}
qf::zero::Value CompFunctionArgInfo::Impl::Storage::getOldValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const
{
    const cv::element::PropertyRow* row = cv::element::changedRow(T_CompFunctionArgInfo::level, *this, p);
    return row ? row->ops->oldValue(*row, *this) : T_CompFunctionArgInfo::BaseStorage::getOldValue(p, tag);
}

CompFunctionArgInfo::Impl::BuilderImpl::~BuilderImpl() = default;
long CompFunctionArgInfo::Impl::BuilderImpl::doSetOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v)
{
    return cv::element::takeValue(T_CompFunctionArgInfo::level, cv::element::levelOf(*this), p, v);
}
long CompFunctionArgInfo::Impl::BuilderImpl::doSetOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child)
{
    return cv::element::takeChild(T_CompFunctionArgInfo::level, cv::element::levelOf(*this), p, child);
}

template <class B>
CompFunctionArgInfo::Impl::BuilderBase<B>::BuilderBase(unsigned long bits)
    : qf::zero::ModelElement::Builder(bits), CompFunctionArgInfo::Impl::BuilderImpl(static_cast<qf::zero::ModelElement::Builder&>(*this))
{
}
template <class B>
CompFunctionArgInfo::Impl::BuilderBase<B>::BuilderBase(const qf::zero::Model& model, unsigned long bits)
    : qf::zero::ModelElement::Builder(model, bits), CompFunctionArgInfo::Impl::BuilderImpl(static_cast<qf::zero::ModelElement::Builder&>(*this))
{
}
template <class B>
void CompFunctionArgInfo::Impl::BuilderBase<B>::setOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v)
{
    cv::element::setOrAdd(*this, p, v, [this](const auto& q, auto& a) { return level().doSetOrAddDown(q, a); });
}
template <class B>
void CompFunctionArgInfo::Impl::BuilderBase<B>::setOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child)
{
    cv::element::setOrAdd(*this, p, child, [this](const auto& q, auto& a) { return level().doSetOrAddDown(q, a); });
}
template <class B>
qf::zero::ModelElement CompFunctionArgInfo::Impl::BuilderBase<B>::doCreate(bool skipCascade, const boost::uuids::uuid& uuid)
{
    return cv::element::doCreate<CompFunctionArgInfo, CompFunctionArgInfo::Impl>(*this, level(), skipCascade, uuid);
}

template class CompFunctionArgInfo::Impl::BuilderBase<CompFunctionArgInfo::Builder>;

ZodovIroInfoRepo::CompFunctionArgInfo::Constrainables::Constrainables(qf::zero::query::AbstractQuery& query, const qf::zero::meta::Class& cls, qf::zero::query::SearchClassMatchMode mode)
    : qf::zero::ModelElement::Constrainables(query, cls, mode)
    , symbDimsStr(qf::zero::query::InstanceAttachment(*this), ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 1))
    , argumentType(qf::zero::query::InstanceAttachment(*this), ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 3))
    , complexSignal(qf::zero::query::InstanceAttachment(*this), ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 4))
    , passByType(qf::zero::query::InstanceAttachment(*this), ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 5))
    , dataType(qf::zero::query::InstanceAttachment(*this), ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 2))
{
}

ZodovIroInfoRepo::CompFunctionArgInfo::Constrainables::Constrainables(const qf::zero::query::QueryAndMatchMode& queryAndMode)
    : Constrainables(queryAndMode.first, ZodovIroInfoRepo::CompFunctionArgInfo::metaClass(), queryAndMode.second)
{
}

// Each accessor's constrainable is made under the runtime's one-time guard, so concurrent
// first callers wait for one of them; a first call that fails leaves it unmade for the next.
const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, std::u16string>& ZodovIroInfoRepo::CompFunctionArgInfo::symbDimsStr()
{
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, std::u16string> constrainable{qf::zero::query::MetaclassAttachment<ZodovIroInfoRepo::CompFunctionArgInfo>{}, ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 1)};
    return constrainable;
}

const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, int>& ZodovIroInfoRepo::CompFunctionArgInfo::argumentType()
{
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, int> constrainable{qf::zero::query::MetaclassAttachment<ZodovIroInfoRepo::CompFunctionArgInfo>{}, ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 3)};
    return constrainable;
}

const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, int>& ZodovIroInfoRepo::CompFunctionArgInfo::complexSignal()
{
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, int> constrainable{qf::zero::query::MetaclassAttachment<ZodovIroInfoRepo::CompFunctionArgInfo>{}, ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 4)};
    return constrainable;
}

const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, std::u16string>& ZodovIroInfoRepo::CompFunctionArgInfo::passByType()
{
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, std::u16string> constrainable{qf::zero::query::MetaclassAttachment<ZodovIroInfoRepo::CompFunctionArgInfo>{}, ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 5)};
    return constrainable;
}

const qf::zero::query::RelationAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, ZodovIroInfoRepo::CompDataType>& ZodovIroInfoRepo::CompFunctionArgInfo::dataType()
{
    static const qf::zero::query::RelationAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, ZodovIroInfoRepo::CompDataType> constrainable{qf::zero::query::MetaclassAttachment<ZodovIroInfoRepo::CompFunctionArgInfo>{}, ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 2)};
    return constrainable;
}

} // namespace ZodovIroInfoRepo


// What CompFunctionArgInfo instantiates once, in its own source: the collections that hold its children and its factories.
#include "meta/element_collection_factory.hpp"
#include "meta/builder_factory.hpp"
template class qf::zero::ElementSequence<ZodovIroInfoRepo::CompFunctionArgInfo>;
template qf::zero::AbstractOwnedCollection* ZodovIroInfoRepo::createElementCollection<ZodovIroInfoRepo::CompFunctionArgInfo>(
    const qf::zero::ModelElement&, const qf::zero::meta::Property&);
template std::unique_ptr<qf::zero::ModelElement::Builder> ZodovIroInfoRepo::createBuilder<ZodovIroInfoRepo::CompFunctionArgInfo>(
    const qf::zero::Model&);

