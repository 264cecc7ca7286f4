#include "kobj/class_system.hpp"

#include "foundation/memory/ut_free.hpp"
#include "kobj/cos_interface.hpp"
#include "kobj/host_error.hpp"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {

// A class known by name with nothing to create natively: the host's own classes (defined
// with what `defineBuiltin` adds) and the classes of neighbouring packages, which are handle
// classes.
class NamedClassInfo final : public kobj::COSClassInfo {
public:
    NamedClassInfo(std::string name, bool handleClass) : m_name(std::move(name)), m_handleClass(handleClass) {}
    const char* getName() const override { return m_name.c_str(); }
    const char* getFullName() const override { return m_name.c_str(); }
    const char* getDisplayName() const override { return m_name.c_str(); }
    int getAccess() const override { return 0; }
    void defineClass(kobj::COSClassDefiner&, const kobj::COSClient*) override {}
    void* createNativeObject() override { return nullptr; }
    void destroyNativeObject(void*) override {}
    bool isHidden() const override { return false; }
    bool isHandleClass() const override { return m_handleClass; }
    bool isEnumeration() const override { return false; }
    int getConnectivity() const override { return 0; }
    bool isInstanceLeaf() const override { return true; }
    bool areChildrenSaved() const override { return true; }
    bool isAbstract() const override { return false; }
    bool isSealed() const override { return false; }
    bool isConstructedOnLoad() const override { return true; }
    bool isDestructible() const override { return true; }
    bool isLocked() const override { return true; }

private:
    std::string m_name;
    bool m_handleClass;
};

// The builtin int32 constructor: stores the first input, rounded, as the int32 storage of
// the object under construction.
class Int32Constructor final : public kobj::COSMethodInfo {
public:
    // The host's own method, on the host's own heap: the zero-filled blocks are for the
    // methods a package hands in.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* block) noexcept { ::operator delete(block); }

    Int32Constructor() : m_signature(kobj::COSMethodSignature::createMethodSignature())
    {
        m_signature->addInput(kobj::internal::makeInterned("any"));
        m_signature->addOutput(std::string("int32"));
    }
    const char* getName() const override { return "int32"; }
    const kobj::COSMethodSignature* getMethodSignature() const override { return m_signature.get(); }
    void invoke(const kobj::COSClient*, int& nlhs, kobj::COSValue* plhs, int nrhs, const kobj::COSValue* prhs) override
    {
        if (plhs == nullptr || plhs[0] == nullptr || plhs[0]->classId != ky::OBJECT_CLASS) {
            throw kobj::HostError("Tarvo:class:InvalidConstructorCall", "The int32 constructor needs an object to construct.");
        }
        if (nrhs < 1 || prhs == nullptr || prhs[0] == nullptr) {
            throw kobj::HostError("Tarvo:class:NotEnoughInputs", "Not enough input arguments.");
        }
        const kyArray_tag* input = prhs[0];
        if (input->classId == ky::OBJECT_CLASS && input->underlying) {
            input = input->underlying.get();
        }
        if (!kyIsNumeric(input) || kyGetNumberOfElements(input) != 1 || input->cells.size() != 1) {
            throw kobj::HostError("Tarvo:class:InvalidConversion", "Conversion to int32 from this input is not possible.");
        }
        const double value = input->cells[0];
        if (std::isnan(value)) {
            throw kobj::HostError("Tarvo:class:InvalidConversion", "Conversion to int32 from NaN is not possible.");
        }
        const double limited = std::fmax(std::fmin(std::round(value), double(std::numeric_limits<std::int32_t>::max())),
                                         double(std::numeric_limits<std::int32_t>::min()));
        plhs[0]->underlying.reset(kyCreateNumericScalar(ky::INT32_CLASS, 0, limited));
        plhs[0]->dims = {1, 1};
        if (nlhs == 0) {
            nlhs = 1;
        }
    }

private:
    kobj::COSMethodSignaturePtr m_signature;
};

bool isBuiltinName(const std::string& name)
{
    return name == "int32" || name == "double" || name == "logical" || name == "char" || name == "cell" ||
           name == "string" || name == "struct" || name == "uint64";
}

struct HostRegistry {
    std::recursive_mutex mutex;
    std::map<std::string, std::unique_ptr<kobj::COSClass>> classes;
    std::map<std::string, std::unique_ptr<kobj::COSPackage>> packages;
    // What gave way to a later registration of the same name: kept, since host objects and
    // conversions made before may still point at it.
    std::vector<std::unique_ptr<kobj::COSClass>> retiredClasses;
    std::vector<std::unique_ptr<kobj::COSPackage>> retiredPackages;
    std::vector<std::string> addedPackages;
    std::vector<std::string> hiddenPackages;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<kobj::COSTypeConverter>> conversions;
};

HostRegistry& registry()
{
    static HostRegistry* const instance = new HostRegistry; // outlives every static that may call in
    return *instance;
}

std::atomic<bool> g_usm{false};

bool addPackageNamed(std::string fullName, kobj::COSPackageInfo* info)
{
    std::unique_ptr<kobj::COSPackageInfo> owned(info);
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto package = std::make_unique<kobj::COSPackage>(fullName, owned.release());
    r.addedPackages.push_back(fullName);
    auto found = r.packages.find(fullName);
    if (found != r.packages.end()) {
        r.retiredPackages.push_back(std::move(found->second));
        found->second = std::move(package);
        return false;
    }
    r.packages.emplace(std::move(fullName), std::move(package));
    return true;
}

} // namespace

void kobj::releaseZeroFilled(void* block) noexcept { utFree(block); }

std::unique_ptr<kobj::COSMethodSignature> kobj::COSMethodSignature::createMethodSignature()
{
    return std::make_unique<COSMethodSignature>();
}

// ---- type repository ----

kobj::COSTypeConverter* kobj::COSTypeRepository::getConversion(InternedName from, InternedName to)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.conversions.find({from.id(), to.id()});
    return found == r.conversions.end() ? nullptr : found->second.get();
}

void kobj::COSTypeRepository::removeConversion(InternedName from, InternedName to)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.conversions.find({from.id(), to.id()});
    if (found != r.conversions.end()) {
        (void)found->second.release(); // the caller deletes what getConversion gave it
        r.conversions.erase(found);
    }
}

void kobj::COSTypeRepository::addConversion(InternedName from, InternedName to, COSTypeConverter* converter)
{
    std::unique_ptr<COSTypeConverter> owned(converter);
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.conversions[{from.id(), to.id()}] = std::move(owned);
}

std::size_t kobj::COSTypeRepository::conversionCount(InternedName from)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    std::size_t count = 0;
    for (const auto& [key, converter] : r.conversions) {
        count += key.first == from.id() ? 1 : 0;
    }
    return count;
}

// ---- classes ----

kobj::COSClass::COSClass(std::string fullName, std::unique_ptr<COSClassInfo> info)
    : m_fullName(std::move(fullName)), m_info(std::move(info))
{
}

kobj::COSClass::~COSClass() = default;

std::string kobj::COSClass::getShortName() const
{
    const auto dot = m_fullName.rfind('.');
    return dot == std::string::npos ? m_fullName : m_fullName.substr(dot + 1);
}

bool kobj::COSClass::isSubclassOf(const std::string& name) const
{
    for (const COSClass* c = this; c != nullptr; c = c->m_superclass) {
        if (c->m_fullName == name) {
            return true;
        }
    }
    return false;
}

void kobj::COSClass::define(const COSClient* client)
{
    m_defined = true;
    ++m_definitions;
    m_definitionCalls.clear();
    try {
        m_info->defineClass(m_definer, client);
    } catch (...) {
        // A failed definition leaves no half-made class behind; the next request tries again.
        m_methods.clear();
        m_properties.clear();
        m_members.clear();
        m_superclass = nullptr;
        m_defined = false;
        throw;
    }
}

kobj::COSClass* kobj::COSClass::builtin(const std::string& name)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.classes.find(name);
    if (found != r.classes.end()) {
        return found->second.get();
    }
    auto cls = std::make_unique<COSClass>(name, std::make_unique<NamedClassInfo>(name, false));
    cls->m_defined = true;
    if (name == "int32") {
        cls->m_methods.push_back(std::make_unique<Int32Constructor>());
    }
    return r.classes.emplace(name, std::move(cls)).first->second.get();
}

void kobj::COSClass::provideExternalClass(const std::string& fullName)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.classes.count(fullName) == 0) {
        r.classes.emplace(fullName, std::make_unique<COSClass>(fullName, std::make_unique<NamedClassInfo>(fullName, true)));
    }
}

kobj::COSClass* kobj::COSClass::findClass(const std::string& fullName)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.classes.find(fullName);
    return found == r.classes.end() ? nullptr : found->second.get();
}

kobj::COSClass* kobj::COSClass::getClass(InternedName name, const void*)
{
    const std::string& fullName = name.str();
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.classes.find(fullName);
    if (found == r.classes.end()) {
        // A package that has not registered its classes yet may hold it.
        std::vector<COSPackage*> pending;
        for (auto& [packageName, package] : r.packages) {
            if (!package->isInitialized() && fullName.size() > packageName.size() &&
                fullName.compare(0, packageName.size(), packageName) == 0 && fullName[packageName.size()] == '.') {
                pending.push_back(package.get());
            }
        }
        for (COSPackage* package : pending) {
            package->initialize();
        }
        found = r.classes.find(fullName);
    }
    if (found == r.classes.end()) {
        if (isBuiltinName(fullName)) {
            return builtin(fullName);
        }
        throw HostError("Tarvo:class:UndefinedClass", "Unable to find class '" + fullName + "'.");
    }
    COSClass* cls = found->second.get();
    if (!cls->m_defined) {
        cls->define(nullptr);
    }
    return cls;
}

kobj::COSIterator kobj::COSClass::getMembers() const
{
    std::vector<COSMemberRef> items;
    for (const auto& m : m_methods) {
        items.push_back(COSMemberRef{m.get(), nullptr, nullptr});
    }
    for (const auto& p : m_properties) {
        items.push_back(COSMemberRef{nullptr, p.get(), nullptr});
    }
    for (const auto& e : m_members) {
        items.push_back(COSMemberRef{nullptr, nullptr, e.get()});
    }
    return COSIterator(std::move(items));
}

kobj::COSIterator kobj::COSClass::getMethods(const std::string& name) const
{
    std::vector<COSMemberRef> items;
    for (const COSClass* c = this; c != nullptr; c = c->m_superclass) {
        for (const auto& m : c->m_methods) {
            if (name == m->getName()) {
                items.push_back(COSMemberRef{m.get(), nullptr, nullptr});
            }
        }
    }
    return COSIterator(std::move(items));
}

kobj::COSMethodInfo* kobj::COSClass::findMethod(const std::string& name) const
{
    COSIterator methods = getMethods(name);
    return cosiToMethod(methods.nextElement());
}

kobj::COSPropInfo* kobj::COSClass::findProperty(const std::string& name) const
{
    for (const COSClass* c = this; c != nullptr; c = c->m_superclass) {
        for (const auto& p : c->m_properties) {
            if (name == p->getName()) {
                return p.get();
            }
        }
    }
    return nullptr;
}

// ---- class definer ----

void kobj::COSClassDefiner::setSuperclass(InternedName name, int, int, int)
{
    m_class.m_definitionCalls.push_back("superclass " + name.str());
    m_class.m_superclass = name.empty() ? nullptr : COSClass::getClass(name, nullptr);
}

void kobj::COSClassDefiner::addMethod(COSMethodInfo* method)
{
    std::unique_ptr<COSMethodInfo> owned(method);
    m_class.m_definitionCalls.push_back(std::string("method ") + (method && method->getName() ? method->getName() : ""));
    m_class.m_methods.push_back(std::move(owned));
}

void kobj::COSClassDefiner::addProperty(COSPropInfo* property)
{
    std::unique_ptr<COSPropInfo> owned(property);
    m_class.m_definitionCalls.push_back(std::string("property ") + (property && property->getName() ? property->getName() : ""));
    m_class.m_properties.push_back(std::move(owned));
}

void kobj::COSClassDefiner::addEnumMember(COSEnumInfo* member)
{
    std::unique_ptr<COSEnumInfo> owned(member);
    m_class.m_definitionCalls.push_back(std::string("member ") + (member && member->getName() ? member->getName() : ""));
    m_class.m_members.push_back(std::move(owned));
}

const char* kobj::COSClassDefiner::getClassName() const
{
    return m_class.m_info ? m_class.m_info->getName() : "";
}

kobj::COSDataTypePtr kobj::COSClassDefiner::getOwnDataType() const
{
    return std::make_shared<const COSDataType>(COSDataType{m_class.m_fullName});
}

void kobj::COSClassDefiner::callSuperclassMethod(InternedName superclass, COSMethodInfo* method, int nlhs, COSValue* plhs,
                                                 int nrhs, const COSValue* prhs, int)
{
    if (method == nullptr || !m_class.isSubclassOf(superclass.str())) {
        throw HostError("Tarvo:class:InvalidSuperclassCall",
                        "'" + superclass.str() + "' is no superclass of '" + m_class.m_fullName + "'.");
    }
    checkInputCount(*method, nrhs);
    method->invoke(nullptr, nlhs, plhs, nrhs, prhs);
}

void kobj::checkInputCount(const COSMethodInfo& method, int nrhs)
{
    const COSMethodSignature* signature = method.getMethodSignature();
    if (signature == nullptr) {
        return;
    }
    const std::size_t given = nrhs < 0 ? 0 : static_cast<std::size_t>(nrhs);
    if (given < signature->requiredInputs()) {
        throw HostError("Tarvo:class:NotEnoughInputs", std::string("Not enough input arguments to '") + method.getName() + "'.");
    }
    if (given > signature->inputs().size()) {
        throw HostError("Tarvo:class:TooManyInputs", std::string("Too many input arguments to '") + method.getName() + "'.");
    }
}

// ---- packages ----

kobj::COSPackage::COSPackage(std::string fullName, COSPackageInfo* info) : m_fullName(std::move(fullName)), m_info(info) {}
kobj::COSPackage::~COSPackage() = default;

kobj::COSPackage* kobj::COSPackage::getPackage(InternedName fullName)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const std::string& hidden : r.hiddenPackages) {
        if (hidden == fullName.str()) {
            return nullptr;
        }
    }
    const auto found = r.packages.find(fullName.str());
    return found == r.packages.end() ? nullptr : found->second.get();
}

bool kobj::COSPackage::addPackage(COSPackageInfo* info)
{
    std::unique_ptr<COSPackageInfo> owned(info);
    if (!owned) {
        throw HostError("Tarvo:class:InvalidPackage", "A package needs a description.");
    }
    std::string name = owned->getName() ? owned->getName() : "";
    return addPackageNamed(std::move(name), owned.release());
}

bool kobj::COSPackage::addSubPackage(COSPackageInfo* info)
{
    std::unique_ptr<COSPackageInfo> owned(info);
    if (!owned) {
        throw HostError("Tarvo:class:InvalidPackage", "A package needs a description.");
    }
    std::string name = m_fullName + "." + (owned->getName() ? owned->getName() : "");
    return addPackageNamed(std::move(name), owned.release());
}

void kobj::COSPackage::addClass(COSClassInfo* info, int)
{
    std::unique_ptr<COSClassInfo> owned(info);
    if (!owned) {
        throw HostError("Tarvo:class:InvalidClass", "A class needs a description.");
    }
    std::string fullName = owned->getFullName();
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto cls = std::make_unique<COSClass>(fullName, std::move(owned));
    auto found = r.classes.find(fullName);
    if (found != r.classes.end()) {
        r.retiredClasses.push_back(std::move(found->second));
        found->second = std::move(cls);
    } else {
        r.classes.emplace(fullName, std::move(cls));
    }
    m_classNames.push_back(std::move(fullName));
}

void kobj::COSPackage::initialize()
{
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    try {
        m_info->initializePackage(this);
    } catch (...) {
        m_initialized = false;
        throw;
    }
}

std::vector<std::string> kobj::COSPackage::addedPackages()
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.addedPackages;
}

void kobj::hidePackageForTest(const std::string& fullName)
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.hiddenPackages.push_back(fullName);
}

void kobj::resetHost()
{
    HostRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.conversions.clear();
    r.packages.clear();
    r.retiredPackages.clear();
    r.classes.clear();
    r.retiredClasses.clear();
    r.addedPackages.clear();
    r.hiddenPackages.clear();
    g_usm.store(false);
}

// ---- host objects ----

bool omGetKobjUsingUSM() noexcept { return g_usm.load(); }
void omSetKobjUsingUSM(bool value) noexcept { g_usm.store(value); }

bool omIsKOBJ(const kyArray_tag* array) noexcept { return array != nullptr && array->classId == ky::OBJECT_CLASS; }

kyArray_tag* omCreateKOBJEmpty(kobj::InternedName className)
{
    auto* array = new kyArray_tag;
    array->classId = ky::OBJECT_CLASS;
    array->className = className.str();
    array->dims = {0, 0};
    return array;
}

kyArray_tag* omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::InternedName className, const kyArray_tag* underlying)
{
    if (underlying == nullptr) {
        throw kobj::HostError("Tarvo:class:InvalidInput", "An object needs builtin storage.");
    }
    ky::ArrayPtr array(omCreateKOBJEmpty(className));
    array->dims = underlying->dims;
    array->underlying = std::make_unique<kyArray_tag>(*underlying);
    const std::uint64_t count = kyGetNumberOfElements(underlying);
    for (std::uint64_t i = 0; i < count; ++i) {
        array->objects.push_back(std::make_shared<kobj::COSInterface>(array->className));
    }
    return array.release();
}

const kyArray_tag* omGetUnderlyingArray(const kyArray_tag* array) noexcept
{
    return omIsKOBJ(array) ? array->underlying.get() : nullptr;
}

std::uint64_t omGetNumberOfElementsInUnderlyingArray(const kyArray_tag* array) noexcept
{
    if (omIsKOBJ(array)) {
        return array->underlying ? kyGetNumberOfElements(array->underlying.get()) : array->objects.size();
    }
    return kyGetNumberOfElements(array);
}

kobj::COSInterface* omGetArrayElement(const kyArray_tag* array, std::size_t index) noexcept
{
    if (!omIsKOBJ(array) || index >= array->objects.size()) {
        return nullptr;
    }
    return array->objects[index].get();
}

kobj::COSInterface* cosiGetArrayElement(const kyArray_tag* array, std::size_t index) noexcept
{
    return omGetArrayElement(array, index);
}

kyArray_tag* omCreateInstanceArray(const std::string& className)
{
    return omWrapInstance(std::make_shared<kobj::COSInterface>(className));
}

kyArray_tag* omWrapInstance(const std::shared_ptr<kobj::COSInterface>& instance)
{
    auto* array = new kyArray_tag;
    array->classId = ky::OBJECT_CLASS;
    array->className = instance->getClassName();
    array->dims = {1, 1};
    array->objects.push_back(instance);
    return array;
}

kyArray_tag* omConstructObjectWithClient(kobj::InternedName className, int nrhs, const kobj::COSValue* prhs,
                                         const kobj::COSClient* client)
{
    kobj::COSClass* cls = kobj::COSClass::getClass(className, nullptr);
    kobj::COSMethodInfo* constructor = cls->findMethod(cls->getShortName());
    if (constructor == nullptr) {
        throw kobj::HostError("Tarvo:class:NoConstructor", "Class '" + cls->getFullName() + "' has no constructor.");
    }
    ky::ArrayPtr object(omCreateInstanceArray(cls->getFullName()));
    if (void* native = cls->getInfo()->createNativeObject()) {
        kobj::COSClassInfo* info = cls->getInfo();
        object->objects[0]->bindNative(className, native, [info](void* p) { info->destroyNativeObject(p); });
    }
    kobj::checkInputCount(*constructor, nrhs);
    kobj::COSValue outputs[1] = {object.get()};
    int nlhs = 1;
    constructor->invoke(client, nlhs, outputs, nrhs, prhs);
    return object.release();
}

bool kyIsA(const kyArray_tag* array, const char* name)
{
    if (kyIsClass(array, name)) {
        return true;
    }
    if (!omIsKOBJ(array) || name == nullptr) {
        return false;
    }
    const kobj::COSClass* cls = kobj::COSClass::findClass(array->className);
    return cls != nullptr && cls->isSubclassOf(name);
}
