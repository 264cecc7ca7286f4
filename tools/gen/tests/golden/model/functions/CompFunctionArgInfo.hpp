#pragma once
// Generated from metamodel/ by tools/gen. Do not edit.
// Element class CompFunctionArgInfo: handle, implementation object, old-value storage and builder levels.
#include "framework/api.hpp"
#include "framework/element/element_types.hpp"
#include "framework/query/constrainable_kinds.hpp"
#include "model/functions/CompDataType.hpp"

namespace ZodovIroInfoRepo {

class CV_API CompFunctionArgInfo : public qf::zero::ModelElement {
public:
    class Impl;
    class Builder;
    class BuilderWrapper;

    CompFunctionArgInfo() noexcept = default;
    explicit CompFunctionArgInfo(const Impl* impl) noexcept;
    Impl* impl() const noexcept;

    static const qf::zero::meta::Class& metaClass();
    static const boost::uuids::uuid& Uuid();
    static CompFunctionArgInfo create(const qf::zero::Model& model, const boost::uuids::uuid& uuid = Uuid());
    qf::zero::PrimitiveSequence<int>& getDims() const;
    std::u16string getSymbDimsStr() const;
    void setSymbDimsStr(const std::u16string& value) const;
    ZodovIroInfoRepo::CompDataType getDataType() const;
    void setDataType(const ZodovIroInfoRepo::CompDataType& child) const;
    int getArgumentType() const;
    void setArgumentType(const int& value) const;
    int getComplexSignal() const;
    void setComplexSignal(const int& value) const;
    std::u16string getPassByType() const;
    void setPassByType(const std::u16string& value) const;
    // Names of this class's properties for one query under construction. Every level's
    // members are bound to the one framework base part; they are built in order and, should
    // one fail, released again in reverse order before the failure leaves the constructor.
    class Constrainables : public qf::zero::ModelElement::Constrainables {
    public:
        Constrainables(qf::zero::query::AbstractQuery& query, const qf::zero::meta::Class& cls, qf::zero::query::SearchClassMatchMode mode);
        // Searches this class itself.
        Constrainables(const qf::zero::query::QueryAndMatchMode& queryAndMode);
        qf::zero::query::AttributeMember<std::u16string> symbDimsStr;
        qf::zero::query::AttributeMember<int> argumentType;
        qf::zero::query::AttributeMember<int> complexSignal;
        qf::zero::query::AttributeMember<std::u16string> passByType;
        qf::zero::query::RelationMember<ZodovIroInfoRepo::CompDataType> dataType;
    };

    // One constrainable per member of the whole table, base levels included, bound to this
    // class; made on the first call and kept until the library is unloaded.
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, std::u16string>& symbDimsStr();
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, int>& argumentType();
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, int>& complexSignal();
    static const qf::zero::query::AttributeAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, std::u16string>& passByType();
    static const qf::zero::query::RelationAccessor<ZodovIroInfoRepo::CompFunctionArgInfo, ZodovIroInfoRepo::CompDataType>& dataType();

};

class CompFunctionArgInfo::Impl : public qf::zero::ModelElement::Impl {
public:
    // The rows of the class's own properties, defined and read only in its sources: they stay
    // out of the library's dynamic symbols, whatever the class around them exports.
    struct __attribute__((visibility("hidden"))) Table;
    class Storage;
    class BuilderImpl;
    template <class B>
    class BuilderBase;

    Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid);
    Impl(BuilderImpl& builder, const boost::uuids::uuid& uuid);
    // A proxy: a placeholder in `model` for the element `id` names, until the model resolves it.
    Impl(const qf::zero::Model& model, const boost::uuids::uuid& uuid, const qf::zero::ProxyId& id);
    ~Impl() override;

    qf::zero::PrimitiveSequence<int>& getDims() const;
    qf::zero::PrimitiveSequence<int>& getDimsMutable() { return getDims(); }
    bool hasDims() const noexcept { return m_dims && !m_dims->empty(); }
    const std::u16string& getSymbDimsStr() const noexcept { return m_symbDimsStr; }
    void setSymbDimsStr(const std::u16string& value);
    ZodovIroInfoRepo::CompDataType getDataType() const;
    bool hasDataType() const noexcept { return bool(m_dataType); }
    void setDataType(const ZodovIroInfoRepo::CompDataType& child);
    void basicSetDataType(const ZodovIroInfoRepo::CompDataType& child) { m_dataType = child; }
    ZodovIroInfoRepo::CompDataType createIntoDataType(ZodovIroInfoRepo::CompDataType::BuilderWrapper wrapper, const boost::uuids::uuid& uuid = ZodovIroInfoRepo::CompDataType::Uuid());
    const int& getArgumentType() const noexcept { return m_argumentType; }
    void setArgumentType(const int& value);
    const int& getComplexSignal() const noexcept { return m_complexSignal; }
    void setComplexSignal(const int& value);
    const std::u16string& getPassByType() const noexcept { return m_passByType; }
    void setPassByType(const std::u16string& value);

    CompFunctionArgInfo This() const { return CompFunctionArgInfo(this); }
    void cascadeCreation(BuilderImpl& builder);
    void fillFromBuilder(const BuilderImpl& builder);

    const qf::zero::meta::Class& getMetaClass() const override;
    void invalidate() override;
    bool hasPropertyValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const override;
    qf::zero::Value getPropertyValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const override;
    void setPropertyValue(const qf::zero::meta::Property& p, const qf::zero::Value& v, const ReflectionPrivateTag& tag) override;
    void doDestroy(bool a, bool b) override;
    void inverseAdd(const qf::zero::ModelElement& element, const qf::zero::meta::Property& p) override;
    void inverseRemove(const qf::zero::ModelElement& element, const qf::zero::meta::Property& p) override;
    bool inverseContainsProxyTo(const qf::zero::ModelElement& element, const qf::zero::meta::Property& p) const override;
    void disassociateIncoming() override;
    void convertReferencesToProxies(bool all, boost::optional<qf::zero::ProxyId>& id) override;
    void basicDisassociateAll() override;
    Changes* createChanges() const override;
    qf::zero::ModelElement::Impl::Storage* createStorage() const override;
    void copyValue(qf::zero::ModelElement::Impl::Storage* s, unsigned long index) const override;
    void copyStateFromStorage(qf::zero::ModelElement::Impl::Storage* s) override;
    qf::zero::meta::Property getPropertyByIndex(unsigned long index) const override;

protected:
    std::unique_ptr<qf::zero::PrimitiveSequence<int>> m_dims{};
    std::u16string m_symbDimsStr{};
    int m_argumentType{};
    int m_complexSignal{};
    std::u16string m_passByType{};
    ZodovIroInfoRepo::CompDataType m_dataType{};
};

class CompFunctionArgInfo::Impl::Storage : public qf::zero::resolution_record::RecordedStorage {
public:
    Storage(const boost::uuids::uuid& uuid, const qf::zero::Model& model, const qf::zero::meta::Class& cls, unsigned long bits);
    ~Storage() override;
    void revertUnchanged(qf::zero::ModelElement::Impl* element) override;
    qf::zero::Value getOldValue(const qf::zero::meta::Property& p, const ReflectionPrivateTag& tag) const override;

    // One old value per own property, in the field order of Impl.
    std::unique_ptr<qf::zero::PrimitiveSequence<int>> m_dims{};
    std::u16string m_symbDimsStr{};
    int m_argumentType{};
    int m_complexSignal{};
    std::u16string m_passByType{};
    cv::element::SavedChild m_dataType{};
};

class CompFunctionArgInfo::Impl::BuilderImpl {
public:
    using Anchor = qf::zero::ModelElement::Builder;
    explicit BuilderImpl(Anchor& anchor) : m_anchor(anchor) {}
    virtual ~BuilderImpl();
    BuilderImpl(const BuilderImpl&) = delete;
    BuilderImpl& operator=(const BuilderImpl&) = delete;

    qf::zero::ModelElement::Builder& frameworkBuilder() const noexcept { return m_anchor; }
    Anchor& anchor() const noexcept { return m_anchor; }
    // Each level answers the index of a property it takes, or -1; the walk goes down the levels.
    long doSetOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v);
    long doSetOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child);
    long doSetOrAddDown(const qf::zero::meta::Property& p, const qf::zero::Value& v) { return doSetOrAdd(p, v); }
    long doSetOrAddDown(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child) { return doSetOrAdd(p, child); }
    void doAddDims(const int& value) { m_dims.push_back(value); }
    void doAddDims(std::initializer_list<int> values)
    {
        m_dims.reserve(m_dims.size() + values.size());
        m_dims.insert(m_dims.end(), values.begin(), values.end());
    }
    void doClearDims() { m_dims.clear(); }
    std::u16string getSymbDimsStr() const;
    void doSetSymbDimsStr(const std::u16string& value) { m_symbDimsStr = value; }
    ZodovIroInfoRepo::CompDataType getDataType() const;
    void doSetDataType(std::unique_ptr<qf::zero::ModelElement::Builder> child) { m_dataType = std::move(child); }
    int getArgumentType() const;
    void doSetArgumentType(const int& value) { m_argumentType = value; }
    int getComplexSignal() const;
    void doSetComplexSignal(const int& value) { m_complexSignal = value; }
    std::u16string getPassByType() const;
    void doSetPassByType(const std::u16string& value) { m_passByType = value; }
    Anchor& m_anchor;
    std::u16string m_symbDimsStr{};
    int m_argumentType{};
    int m_complexSignal{};
    std::u16string m_passByType{};
    std::vector<int> m_dims{};
    std::unique_ptr<qf::zero::ModelElement::Builder> m_dataType{};
};

template <class B>
class CompFunctionArgInfo::Impl::BuilderBase : public qf::zero::ModelElement::Builder, protected CompFunctionArgInfo::Impl::BuilderImpl {
public:
    explicit BuilderBase(unsigned long bits);
    BuilderBase(const qf::zero::Model& model, unsigned long bits);
    using CompFunctionArgInfo::Impl::BuilderImpl::doSetOrAdd;
    void setOrAdd(const qf::zero::meta::Property& p, const qf::zero::Value& v) override;
    void setOrAdd(const qf::zero::meta::Property& p, std::unique_ptr<qf::zero::ModelElement::Builder>& child) override;
    using CompFunctionArgInfo::Impl::BuilderImpl::doAddDims;
    using CompFunctionArgInfo::Impl::BuilderImpl::doClearDims;
    using CompFunctionArgInfo::Impl::BuilderImpl::getSymbDimsStr;
    using CompFunctionArgInfo::Impl::BuilderImpl::doSetSymbDimsStr;
    using CompFunctionArgInfo::Impl::BuilderImpl::getDataType;
    using CompFunctionArgInfo::Impl::BuilderImpl::doSetDataType;
    using CompFunctionArgInfo::Impl::BuilderImpl::getArgumentType;
    using CompFunctionArgInfo::Impl::BuilderImpl::doSetArgumentType;
    using CompFunctionArgInfo::Impl::BuilderImpl::getComplexSignal;
    using CompFunctionArgInfo::Impl::BuilderImpl::doSetComplexSignal;
    using CompFunctionArgInfo::Impl::BuilderImpl::getPassByType;
    using CompFunctionArgInfo::Impl::BuilderImpl::doSetPassByType;
protected:
    CompFunctionArgInfo::Impl::BuilderImpl& level() noexcept { return *this; }
    qf::zero::ModelElement doCreate(bool skipCascade, const boost::uuids::uuid& uuid) override;
};

class CompFunctionArgInfo::Builder : public CompFunctionArgInfo::Impl::BuilderBase<CompFunctionArgInfo::Builder> {
public:
    static constexpr unsigned long BITS = 7;
    Builder() : BuilderBase(BITS) {}
    explicit Builder(const qf::zero::Model& model) : BuilderBase(model, BITS) {}
    const qf::zero::meta::Class& getMetaClass() const override { return CompFunctionArgInfo::metaClass(); }
};

// The argument of the createInto members that make a CompFunctionArgInfo (of its class or a subclass); it uses the builder it holds
// and never destroys it.
class CompFunctionArgInfo::BuilderWrapper {
public:
    BuilderWrapper() noexcept = default;
    BuilderWrapper(qf::zero::ModelElement::Builder& builder) noexcept : m_builder(&builder) {}
    qf::zero::ModelElement::Builder* get() const noexcept { return m_builder; }

private:
    qf::zero::ModelElement::Builder* m_builder = nullptr;
};

inline CompFunctionArgInfo::CompFunctionArgInfo(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}
inline CompFunctionArgInfo::Impl* CompFunctionArgInfo::impl() const noexcept { return static_cast<Impl*>(m_impl); }
inline qf::zero::PrimitiveSequence<int>& CompFunctionArgInfo::getDims() const { return impl()->getDims(); }
inline std::u16string CompFunctionArgInfo::getSymbDimsStr() const { return impl()->getSymbDimsStr(); }
inline void CompFunctionArgInfo::setSymbDimsStr(const std::u16string& value) const { impl()->setSymbDimsStr(value); }
inline ZodovIroInfoRepo::CompDataType CompFunctionArgInfo::getDataType() const { return impl()->getDataType(); }
inline void CompFunctionArgInfo::setDataType(const ZodovIroInfoRepo::CompDataType& child) const { impl()->setDataType(child); }
inline int CompFunctionArgInfo::getArgumentType() const { return impl()->getArgumentType(); }
inline void CompFunctionArgInfo::setArgumentType(const int& value) const { impl()->setArgumentType(value); }
inline int CompFunctionArgInfo::getComplexSignal() const { return impl()->getComplexSignal(); }
inline void CompFunctionArgInfo::setComplexSignal(const int& value) const { impl()->setComplexSignal(value); }
inline std::u16string CompFunctionArgInfo::getPassByType() const { return impl()->getPassByType(); }
inline void CompFunctionArgInfo::setPassByType(const std::u16string& value) const { impl()->setPassByType(value); }

} // namespace ZodovIroInfoRepo

// What CompFunctionArgInfo instantiates once, in its own source: the collections that hold its children.
extern template class qf::zero::ElementSequence<ZodovIroInfoRepo::CompFunctionArgInfo>;

