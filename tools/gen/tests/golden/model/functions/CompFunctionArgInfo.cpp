// Generated from metamodel/ by tools/gen. Do not edit.
// Members of CompFunctionArgInfo: each reads the descriptor table of the class's own properties.
#include "model/functions/CompFunctionArgInfo.hpp"

#include "framework/element/builder_operations.hpp"
#include "meta/meta_handles.hpp"
#include "framework/query/constrainable_kinds.hpp"

namespace ZodovIroInfoRepo {

// One row per own property: its index, handle, kind and the fields that hold it.
struct CompFunctionArgInfo::Impl::Table {
    using Impl = CompFunctionArgInfo::Impl;
    using Storage = CompFunctionArgInfo::Impl::Storage;
    using BuilderImpl = CompFunctionArgInfo::Impl::BuilderImpl;
    using BaseImpl = qf::zero::ModelElement::Impl;
    using BaseStorage = qf::zero::ModelElement::Impl::Storage;
    struct P_Dims {
        using Impl = Table::Impl;
        using Storage = Table::Storage;
        using BuilderImpl = Table::BuilderImpl;
        using Type = std::unique_ptr<qf::zero::PrimitiveSequence<int>>;
        static constexpr unsigned long index = 1;
        static const qf::zero::meta::Property& handle() { return ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 0); }
        static constexpr auto field = &Impl::m_dims;
        static constexpr auto old = &Storage::m_dims;
        static constexpr auto built = &BuilderImpl::m_dims;
        using Collection = qf::zero::PrimitiveSequence<int>;
        using Item = int;
    };

    struct P_SymbDimsStr {
        using Impl = Table::Impl;
        using Storage = Table::Storage;
        using BuilderImpl = Table::BuilderImpl;
        using Type = std::u16string;
        static constexpr unsigned long index = 2;
        static const qf::zero::meta::Property& handle() { return ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 1); }
        static void write(Impl& self, const Type& v) { self.setSymbDimsStr(v); }
        static constexpr auto field = &Impl::m_symbDimsStr;
        static constexpr auto old = &Storage::m_symbDimsStr;
        static constexpr auto built = &BuilderImpl::m_symbDimsStr;
        static Type initial() { return std::u16string{}; }
        static qf::zero::meta::Type type() { return qf::zero::values::standardTypeOf<std::u16string>(); }
    };

    struct P_DataType {
        using Impl = Table::Impl;
        using Storage = Table::Storage;
        using BuilderImpl = Table::BuilderImpl;
        using Type = ZodovIroInfoRepo::CompDataType;
        static constexpr unsigned long index = 3;
        static const qf::zero::meta::Property& handle() { return ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 2); }
        static constexpr auto field = &Impl::m_dataType;
        static constexpr auto old = &Storage::m_dataType;
        static constexpr auto built = &BuilderImpl::m_dataType;
        using Item = ZodovIroInfoRepo::CompDataType;
    };

    struct P_ArgumentType {
        using Impl = Table::Impl;
        using Storage = Table::Storage;
        using BuilderImpl = Table::BuilderImpl;
        using Type = int;
        static constexpr unsigned long index = 4;
        static const qf::zero::meta::Property& handle() { return ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 3); }
        static void write(Impl& self, const Type& v) { self.setArgumentType(v); }
        static constexpr auto field = &Impl::m_argumentType;
        static constexpr auto old = &Storage::m_argumentType;
        static constexpr auto built = &BuilderImpl::m_argumentType;
        static Type initial() { return int{}; }
        static qf::zero::meta::Type type() { return qf::zero::values::standardTypeOf<int>(); }
    };

    struct P_ComplexSignal {
        using Impl = Table::Impl;
        using Storage = Table::Storage;
        using BuilderImpl = Table::BuilderImpl;
        using Type = int;
        static constexpr unsigned long index = 5;
        static const qf::zero::meta::Property& handle() { return ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 4); }
        static void write(Impl& self, const Type& v) { self.setComplexSignal(v); }
        static constexpr auto field = &Impl::m_complexSignal;
        static constexpr auto old = &Storage::m_complexSignal;
        static constexpr auto built = &BuilderImpl::m_complexSignal;
        static Type initial() { return int{}; }
        static qf::zero::meta::Type type() { return qf::zero::values::standardTypeOf<int>(); }
    };

    struct P_PassByType {
        using Impl = Table::Impl;
        using Storage = Table::Storage;
        using BuilderImpl = Table::BuilderImpl;
        using Type = std::u16string;
        static constexpr unsigned long index = 6;
        static const qf::zero::meta::Property& handle() { return ::ZodovIroInfoRepo::meta_handles::propertyOf(18, 5); }
        static void write(Impl& self, const Type& v) { self.setPassByType(v); }
        static constexpr auto field = &Impl::m_passByType;
        static constexpr auto old = &Storage::m_passByType;
        static constexpr auto built = &BuilderImpl::m_passByType;
        static Type initial() { return std::u16string{}; }
        static qf::zero::meta::Type type() { return qf::zero::values::standardTypeOf<std::u16string>(); }
    };

    using Fields = cv::element::Props<cv::element::ValueList<P_Dims>, cv::element::Attribute<P_SymbDimsStr>, cv::element::Attribute<P_ArgumentType>, cv::element::Attribute<P_ComplexSignal>, cv::element::Attribute<P_PassByType>, cv::element::Child<P_DataType>>;
    using ByIndex = cv::element::Props<cv::element::ValueList<P_Dims>, cv::element::Attribute<P_SymbDimsStr>, cv::element::Child<P_DataType>, cv::element::Attribute<P_ArgumentType>, cv::element::Attribute<P_ComplexSignal>, cv::element::Attribute<P_PassByType>>;
    using Reflected = cv::element::Props<cv::element::ValueList<P_Dims>, cv::element::Attribute<P_SymbDimsStr>, cv::element::Attribute<P_ArgumentType>, cv::element::Attribute<P_ComplexSignal>, cv::element::Attribute<P_PassByType>, cv::element::Child<P_DataType>>;
};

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
    cv::element::createCollections<T_CompFunctionArgInfo::Fields>(*this);
}

CompFunctionArgInfo::Impl::Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid) : qf::zero::ModelElement::Impl(builder.frameworkBuilder(), uuid)
{
    cv::element::createCollections<T_CompFunctionArgInfo::Fields>(*this);
    cv::element::initFromBuilder<T_CompFunctionArgInfo::Fields>(*this, builder);
}

CompFunctionArgInfo::Impl::Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid, const qf::zero::ProxyId& id)
    : qf::zero::ModelElement::Impl(model, uuid, id)
{
    cv::element::createCollections<T_CompFunctionArgInfo::Fields>(*this);
}

CompFunctionArgInfo::Impl::~Impl() { markDeleting(); }

void CompFunctionArgInfo::Impl::fillFromBuilder(const BuilderImpl& builder)
{
    cv::element::fillFromBuilder<T_CompFunctionArgInfo::Fields>(*this, builder);
    
}

void CompFunctionArgInfo::Impl::cascadeCreation(BuilderImpl& builder)
{
    cv::element::cascadeCreation<T_CompFunctionArgInfo::Fields>(*this, builder);
    
}

void CompFunctionArgInfo::Impl::setSymbDimsStr(const std::u16string& value) { cv::element::setAttribute<T_CompFunctionArgInfo::P_SymbDimsStr>(*this, value); }
ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::Impl::getDataType() const { return cv::element::getChild<T_CompFunctionArgInfo::P_DataType>(*this); }
void CompFunctionArgInfo::Impl::setDataType(const ZodovIroInfoRepo::CompDataType& child) { cv::element::setChild<T_CompFunctionArgInfo::P_DataType>(*this, child); }
ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::Impl::createIntoDataType(ZodovIroInfoRepo::CompDataType::BuilderWrapper w, const boost::uuids::uuid& uuid)
{
    return cv::element::createInto<cv::element::Child<T_CompFunctionArgInfo::P_DataType>>(*this, w.get(), uuid);
}
void CompFunctionArgInfo::Impl::setArgumentType(const int& value) { cv::element::setAttribute<T_CompFunctionArgInfo::P_ArgumentType>(*this, value); }
void CompFunctionArgInfo::Impl::setComplexSignal(const int& value) { cv::element::setAttribute<T_CompFunctionArgInfo::P_ComplexSignal>(*this, value); }
void CompFunctionArgInfo::Impl::setPassByType(const std::u16string& value) { cv::element::setAttribute<T_CompFunctionArgInfo::P_PassByType>(*this, value); }
std::u16string CompFunctionArgInfo::Impl::BuilderImpl::getSymbDimsStr() const { return cv::element::Attribute<T_CompFunctionArgInfo::P_SymbDimsStr>::built(*this); }
ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::Impl::BuilderImpl::getDataType() const { return cv::element::Child<T_CompFunctionArgInfo::P_DataType>::built(*this); }
int CompFunctionArgInfo::Impl::BuilderImpl::getArgumentType() const { return cv::element::Attribute<T_CompFunctionArgInfo::P_ArgumentType>::built(*this); }
int CompFunctionArgInfo::Impl::BuilderImpl::getComplexSignal() const { return cv::element::Attribute<T_CompFunctionArgInfo::P_ComplexSignal>::built(*this); }
std::u16string CompFunctionArgInfo::Impl::BuilderImpl::getPassByType() const { return cv::element::Attribute<T_CompFunctionArgInfo::P_PassByType>::built(*this); }

const qf::zero::meta::Class& CompFunctionArgInfo::Impl::getMetaClass() const { return CompFunctionArgInfo::metaClass(); }
void CompFunctionArgInfo::Impl::invalidate() { cv::element::invalidate<T_CompFunctionArgInfo::ByIndex, T_CompFunctionArgInfo::BaseImpl>(*this); }
bool CompFunctionArgInfo::Impl::hasPropertyValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const
{
    return cv::element::hasPropertyValue<T_CompFunctionArgInfo::Reflected, T_CompFunctionArgInfo::BaseImpl>(*this, p, tag);
}
qf::zero::Value CompFunctionArgInfo::Impl::getPropertyValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const
{
    return cv::element::getPropertyValue<T_CompFunctionArgInfo::Reflected, T_CompFunctionArgInfo::BaseImpl>(*this, p, tag);
}
void CompFunctionArgInfo::Impl::setPropertyValue(const qf::zero::meta::Property& p, const qf::zero::Value& v, const ReflectionPrivateTag& tag)
{
    cv::element::setPropertyValue<T_CompFunctionArgInfo::Reflected, T_CompFunctionArgInfo::BaseImpl>(*this, p, v, tag);
}
void CompFunctionArgInfo::Impl::doDestroy(bool a, bool b) { cv::element::doDestroy<T_CompFunctionArgInfo::ByIndex, T_CompFunctionArgInfo::BaseImpl>(*this, a, b); }
void CompFunctionArgInfo::Impl::inverseAdd(const qf::zero::ModelElement& e, const qf::zero::meta::Property& p)
{
    cv::element::inverseAdd<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseImpl>(*this, e, p);
}
void CompFunctionArgInfo::Impl::inverseRemove(const qf::zero::ModelElement& e, const qf::zero::meta::Property& p)
{
    cv::element::inverseRemove<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseImpl>(*this, e, p);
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
void CompFunctionArgInfo::Impl::basicDisassociateAll() { cv::element::basicDisassociateAll<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseImpl>(*this); }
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
    cv::element::copyValue<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseImpl>(*this, s, index);
}
void CompFunctionArgInfo::Impl::copyStateFromStorage(qf::zero::ModelElement::Impl::Storage* s)
{
    cv::element::copyStateFromStorage<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseImpl>(*this, s);
}
qf::zero::meta::Property CompFunctionArgInfo::Impl::getPropertyByIndex(unsigned long index) const
{
    return cv::element::getPropertyByIndex<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseImpl>(*this, index);
}

CompFunctionArgInfo::Impl::Storage::Storage(const boost::uuids::uuid& uuid, const qf::zero::Model& model, const qf::zero::meta::Class& cls,
                               unsigned long bits)
    : qf::zero::ModelElement::Impl::Storage(uuid, model, cls, bits)
{
}
CompFunctionArgInfo::Impl::Storage::~Storage() = default;
void CompFunctionArgInfo::Impl::Storage::revertUnchanged(qf::zero::ModelElement::Impl* e)
{
    cv::element::revertUnchanged<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseStorage>(*this, e);
}
qf::zero::Value CompFunctionArgInfo::Impl::Storage::getOldValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const
{
    return cv::element::getOldValue<T_CompFunctionArgInfo::Fields, T_CompFunctionArgInfo::BaseStorage>(*this, p, tag);
}

CompFunctionArgInfo::Impl::BuilderImpl::~BuilderImpl() = default;
long CompFunctionArgInfo::Impl::BuilderImpl::doSetOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v)
{
    return cv::element::doSetOrAdd<T_CompFunctionArgInfo::ByIndex>(*this, p, v);
}
long CompFunctionArgInfo::Impl::BuilderImpl::doSetOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child)
{
    return cv::element::doSetOrAdd<T_CompFunctionArgInfo::ByIndex>(*this, p, child);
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

