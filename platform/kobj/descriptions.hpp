#pragma once
// The description interfaces through which the host learns about a class: class info,
// method info, property info, enumeration member info and package info. The host calls them;
// a library answers them. Method infos and package infos live in zero-filled blocks released
// with utFree, as the host expects of every object it is handed.
#include "kobj/interned.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct kyArray_tag;

namespace kobj {

class COSClassDefiner;
class COSInterface;
class COSPackage;

// The calling script context; the stand-in has one kind and keeps nothing in it.
class COSClient {};

// A value passed to or from a host call: a host array, owned by whoever the call says.
using COSValue = kyArray_tag*;

// A host data type, named the way the host spells types ("int32 scalar", a class name).
struct COSDataType {
    std::string name;
};
using COSDataTypePtr = std::shared_ptr<const COSDataType>;

class COSMethodSignature {
public:
    static std::unique_ptr<COSMethodSignature> createMethodSignature();
    virtual ~COSMethodSignature() = default;

    void addInput(InternedName type) { m_inputs.push_back(type.str()); }
    void addOutput(COSDataTypePtr type) { m_outputs.push_back(type ? type->name : std::string()); }
    void addOutput(const std::string& type) { m_outputs.push_back(type); }
    void setArgumentNames(std::string names) { m_argumentNames = std::move(names); }
    // How many of the last inputs a call may leave out.
    void setNumberOfOptionalInputs(std::size_t count) noexcept { m_optionalInputs = count; }

    const std::vector<std::string>& inputs() const noexcept { return m_inputs; }
    const std::vector<std::string>& outputs() const noexcept { return m_outputs; }
    const std::string& argumentNames() const noexcept { return m_argumentNames; }
    std::size_t numberOfOptionalInputs() const noexcept { return m_optionalInputs; }
    // The fewest inputs a call must bring.
    std::size_t requiredInputs() const noexcept { return m_inputs.size() - std::min(m_optionalInputs, m_inputs.size()); }

private:
    std::vector<std::string> m_inputs;
    std::vector<std::string> m_outputs;
    std::string m_argumentNames;
    std::size_t m_optionalInputs = 0;
};
using COSMethodSignaturePtr = std::unique_ptr<COSMethodSignature>;

// Access record of a member: the plain code and two lists the stand-in keeps empty.
struct ExtendedAccess {
    int access = 0;
    std::vector<std::string> allowed;
    std::vector<std::string> denied;
};

// Zero-filled allocation of the blocks the host is handed, which the binding library
// brings (bad_alloc of the foundation library when none is to be had). Released with
// utFree.
void* allocateZeroFilled(std::size_t size);
void releaseZeroFilled(void* block) noexcept;

class COSMethodInfo {
public:
    static void* operator new(std::size_t size) { return allocateZeroFilled(size); }
    static void operator delete(void* block) noexcept { releaseZeroFilled(block); }

    virtual ~COSMethodInfo() = default;
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual bool isLookupScope() const { return true; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    virtual int getMemberAccess() const { return 0; }
    virtual ExtendedAccess getExtendedAccess() const { return ExtendedAccess{getMemberAccess(), {}, {}}; }
    virtual const COSMethodSignature* getMethodSignature() const = 0;
    // Outputs are new host arrays the caller owns; inputs are only read.
    virtual void invoke(const COSClient* client, int& nlhs, COSValue* plhs, int nrhs, const COSValue* prhs) = 0;
    virtual bool isFirstArgDispatch() const { return true; }
    virtual bool isStatic() const { return false; }
    virtual bool isAbstract() const { return false; }
    virtual bool isSealed() const { return false; }
    virtual bool isVisible() const { return true; }
    virtual bool isDestructible() const { return true; }
    virtual bool isLocked() const { return true; }
    virtual bool isExplicit() const { return false; }
    virtual bool doesMethodOverrideAllSignatures() const { return false; }
};

class COSPropInfo {
public:
    virtual ~COSPropInfo() = default;
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const = 0;
    virtual const char* getDetailedDescription() const { return getDescription(); }
    virtual COSDataTypePtr getDataType() const = 0;
    virtual int getGetAccess() const = 0;
    virtual ExtendedAccess getExtendedGetAccess() const { return ExtendedAccess{getGetAccess(), {}, {}}; }
    virtual int getSetAccess() const = 0;
    virtual ExtendedAccess getExtendedSetAccess() const { return ExtendedAccess{getSetAccess(), {}, {}}; }
    // The flag operations, one per bit of the attribute word (bits 0 to 15); bit 11 answers
    // its negation.
    virtual bool attributeFlag(unsigned bit) const = 0;
    virtual bool hasInternalDefault() const { return false; }
    virtual bool isWarnOnCopyError() const { return false; }
    virtual bool isNeverAmbiguous() const { return false; }
    virtual double getPartialMatchPriority() const { return 1.0; }
    virtual bool isWeakReference() const { return false; }
    virtual bool isDestructible() const { return true; }
    // A new host array that the host gives back through releaseValue.
    virtual kyArray_tag* getValue(COSInterface* self) = 0;
    virtual void setValue(COSInterface* self, const kyArray_tag* value) = 0;
    virtual void releaseValue(void* context, kyArray_tag* array) = 0;
};

class COSEnumInfo {
public:
    virtual ~COSEnumInfo() = default;
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    // The member as a host object of its class; kept by the member.
    virtual const kyArray_tag* getValue() = 0;
    virtual bool isDestructible() const { return true; }
    virtual bool isHidden() const { return false; }
};

class COSClassInfo {
public:
    virtual ~COSClassInfo() = default;
    virtual const char* getName() const = 0;
    virtual const char* getFullName() const = 0;
    virtual const char* getDisplayName() const = 0;
    virtual int getAccess() const = 0;
    virtual void defineClass(COSClassDefiner& definer, const COSClient* client) = 0;
    // The native object a new host object of the class starts with; null for none.
    virtual void* createNativeObject() = 0;
    virtual void destroyNativeObject(void* native) = 0;
    virtual void updateInstance() {}
    virtual bool isHidden() const = 0;
    virtual bool isHandleClass() const = 0;
    virtual bool isEnumeration() const = 0;
    virtual int getConnectivity() const = 0;
    virtual bool isInstanceLeaf() const = 0;
    virtual bool areChildrenSaved() const = 0;
    virtual bool isAbstract() const = 0;
    virtual bool isSealed() const = 0;
    virtual bool isConstructedOnLoad() const = 0;
    virtual bool isDestructible() const = 0;
    virtual bool isLocked() const = 0;
    virtual bool isFactoryClass() const { return false; }
    virtual const void* getModule() const { return nullptr; }
};

class COSPackageInfo {
public:
    virtual ~COSPackageInfo() = default;
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    virtual const void* getMethodSelector() const { return nullptr; }
    // The host calls this once, with its package object, before it looks up a class of it.
    virtual void initializePackage(COSPackage* package) = 0;
    virtual bool isDestructible() const { return true; }
    virtual bool isLocked() const { return true; }
    virtual const char* getH1Line() const { return nullptr; }
    virtual const char* getHelpText() const { return nullptr; }
};

} // namespace kobj
