#pragma once
// The host's class object system: packages holding class infos, classes defined on first use
// through a class definer, the type repository's conversions, and the object functions that
// make and read host objects. One process-wide registry; `resetHost` empties it for tests.
#include "kobj/descriptions.hpp"
#include "ky/ky_array.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kobj {

class COSClass;

// A member listed by a class: exactly one pointer is set.
struct COSMemberRef {
    COSMethodInfo* method = nullptr;
    COSPropInfo* property = nullptr;
    COSEnumInfo* member = nullptr;
};

class COSIterator {
public:
    explicit COSIterator(std::vector<COSMemberRef> items) : m_items(std::move(items)) {}
    // The next member; a reference with no pointer set once the list is done.
    COSMemberRef nextElement() { return m_next < m_items.size() ? m_items[m_next++] : COSMemberRef{}; }
    std::size_t size() const noexcept { return m_items.size(); }

private:
    std::vector<COSMemberRef> m_items;
    std::size_t m_next = 0;
};

inline COSMethodInfo* cosiToMethod(const COSMemberRef& ref) noexcept { return ref.method; }

class COSTypeConverter {
public:
    virtual ~COSTypeConverter() = default;
    // A new host array the caller owns; the input is only read.
    virtual kyArray_tag* convert(const kyArray_tag* input) const = 0;
};

class COSTypeRepository {
public:
    // The conversion from one type to another, still owned by the repository; null for none.
    static COSTypeConverter* getConversion(InternedName from, InternedName to);
    // Takes the conversion out; it belongs to the caller, who had it from getConversion.
    static void removeConversion(InternedName from, InternedName to);
    // Takes ownership; a conversion already there is destroyed.
    static void addConversion(InternedName from, InternedName to, COSTypeConverter* converter);
    static std::size_t conversionCount(InternedName from);
};

// What the host gives a class info to define its class with. Everything added belongs to
// the class from then on.
class COSClassDefiner {
public:
    explicit COSClassDefiner(COSClass& cls) : m_class(cls) {}

    void setSuperclass(InternedName name, int, int, int);
    void addMethod(COSMethodInfo* method);
    void addProperty(COSPropInfo* property);
    void addEnumMember(COSEnumInfo* member);
    // The short name of the class being defined, which is also its constructor's name.
    const char* getClassName() const;
    COSDataTypePtr getOwnDataType() const;
    // Runs a constructor of the superclass `superclass` on the object under construction
    // (element 0 of plhs[0]).
    void callSuperclassMethod(InternedName superclass, COSMethodInfo* method, int nlhs, COSValue* plhs, int nrhs,
                              const COSValue* prhs, int flag);

private:
    COSClass& m_class;
};

class COSClass {
public:
    COSClass(std::string fullName, std::unique_ptr<COSClassInfo> info);
    ~COSClass();

    // The class of that name, defined on first request; packages not yet initialised are
    // asked to initialise first. An unknown name is a host error "Tarvo:class:UndefinedClass".
    static COSClass* getClass(InternedName name, const void* functionHandle);
    // The class if it is known and defined, else null; defines nothing.
    static COSClass* findClass(const std::string& fullName);

    const std::string& getFullName() const noexcept { return m_fullName; }
    std::string getShortName() const;
    COSClassInfo* getInfo() const noexcept { return m_info.get(); }
    COSClass* getSuperclass() const noexcept { return m_superclass; }
    bool isSubclassOf(const std::string& name) const;
    InternedName getInternedName() const { return internal::makeInterned(m_fullName); }

    COSIterator getMembers() const;
    // This class's methods of that name (its own first, then the superclass's).
    COSIterator getMethods(const std::string& name) const;
    COSMethodInfo* findMethod(const std::string& name) const;
    COSPropInfo* findProperty(const std::string& name) const;
    const std::vector<std::unique_ptr<COSEnumInfo>>& getEnumMembers() const noexcept { return m_members; }
    const std::vector<std::unique_ptr<COSMethodInfo>>& getOwnMethods() const noexcept { return m_methods; }
    const std::vector<std::unique_ptr<COSPropInfo>>& getOwnProperties() const noexcept { return m_properties; }
    int definitionCount() const noexcept { return m_definitions; }
    // The definer calls of the last definition, in call order: "superclass <name>",
    // "property <name>", "method <name>", "member <name>".
    const std::vector<std::string>& definitionCalls() const noexcept { return m_definitionCalls; }

    // The host's own classes ("int32" and the rest); defined once, never removed.
    static COSClass* builtin(const std::string& name);
    // A class of a neighbouring package that the host can load; for tests and set-up.
    static void provideExternalClass(const std::string& fullName);

private:
    friend class COSClassDefiner;
    friend class COSPackage;
    void define(const COSClient* client);

    std::string m_fullName;
    std::unique_ptr<COSClassInfo> m_info;
    COSClassDefiner m_definer{*this};
    COSClass* m_superclass = nullptr;
    std::vector<std::unique_ptr<COSMethodInfo>> m_methods;
    std::vector<std::unique_ptr<COSPropInfo>> m_properties;
    std::vector<std::unique_ptr<COSEnumInfo>> m_members;
    bool m_defined = false;
    int m_definitions = 0;
    std::vector<std::string> m_definitionCalls;
};

class COSPackage {
public:
    // The package of that full name, or null.
    static COSPackage* getPackage(InternedName fullName);
    // Adds a top-level package; takes ownership of the info. True when the name was new.
    static bool addPackage(COSPackageInfo* info);
    // Adds `info` as a sub-package of this one; takes ownership. True when the name was new.
    bool addSubPackage(COSPackageInfo* info);
    // Adds a class info (owned from then on); a class of that name registered earlier gives
    // way to it.
    void addClass(COSClassInfo* info, int flag);

    const std::string& getFullName() const noexcept { return m_fullName; }
    COSPackageInfo* getInfo() const noexcept { return m_info.get(); }
    // Asks the package info to register its classes, once.
    void initialize();
    bool isInitialized() const noexcept { return m_initialized; }
    // Class full names in the order they were added.
    const std::vector<std::string>& getClassNames() const noexcept { return m_classNames; }

    // Every package added, in order (a name added twice appears twice): for tests.
    static std::vector<std::string> addedPackages();

    explicit COSPackage(std::string fullName, COSPackageInfo* info);
    ~COSPackage();

private:
    std::string m_fullName;
    std::unique_ptr<COSPackageInfo> m_info;
    std::vector<std::string> m_classNames;
    bool m_initialized = false;
};

// Makes getPackage answer null for that name from now on, as a host that mislays packages
// would; undone by resetHost. For tests only.
void hidePackageForTest(const std::string& fullName);

// The host's check before it calls a method: the call brings at least the inputs its
// signature requires and no more than it declares; a method without a signature takes any.
// Ends with the host errors "Tarvo:class:NotEnoughInputs" and "Tarvo:class:TooManyInputs".
void checkInputCount(const COSMethodInfo& method, int nrhs);

// Empties the registry: packages, classes, conversions and the module mode. Host objects
// must be gone first: their bindings are released through the classes. For tests only.
void resetHost();

} // namespace kobj

// The host's module mode; the stand-in answers what setKobjUsingUSM last set (false first).
bool omGetKobjUsingUSM() noexcept;
void omSetKobjUsingUSM(bool value) noexcept;

// Host objects.
bool omIsKOBJ(const kyArray_tag* array) noexcept;
// A 0x0 object array of the class.
kyArray_tag* omCreateKOBJEmpty(kobj::InternedName className);
// An object of the class (every element a new instance) over a copy of the builtin array.
kyArray_tag* omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::InternedName className, const kyArray_tag* underlying);
// The builtin storage of an object, or null when it has none.
const kyArray_tag* omGetUnderlyingArray(const kyArray_tag* array) noexcept;
// Elements of the builtin storage of an object; of any other array its element count.
std::uint64_t omGetNumberOfElementsInUnderlyingArray(const kyArray_tag* array) noexcept;
// The instance at `index` of an object array; null when there is none.
kobj::COSInterface* omGetArrayElement(const kyArray_tag* array, std::size_t index) noexcept;
kobj::COSInterface* cosiGetArrayElement(const kyArray_tag* array, std::size_t index) noexcept;
// Makes an object of the class and runs its constructor with the inputs; the caller owns
// the result.
kyArray_tag* omConstructObjectWithClient(kobj::InternedName className, int nrhs, const kobj::COSValue* prhs,
                                         const kobj::COSClient* client);
// A 1x1 object array over a new instance of the class (no constructor run).
kyArray_tag* omCreateInstanceArray(const std::string& className);
// An object array sharing `instance`.
kyArray_tag* omWrapInstance(const std::shared_ptr<kobj::COSInterface>& instance);
