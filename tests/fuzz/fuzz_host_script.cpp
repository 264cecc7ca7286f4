// Scripts of host calls as script code makes them, through the stand-in host's script driver:
// constructors of every host class of the package (element classes, abstract ones, value
// records, enumerations) given the model or anything else first and then identities,
// initialisers and arrays of every class id; property writes of arrays of every class and
// size (NaN, out-of-range numbers, uint64 cells that are no whole number, empty arrays,
// objects of other classes, texts with unpaired surrogates or bytes that are no UTF-8,
// structs and cells nesting them, the model's and an element's own host object); reads;
// createInto on every containment kind, from fitting owners and others; destruction of
// elements and reads and writes after it; the model let go while objects of its elements
// are still held; host objects let go in any order. Held after each call: nothing crashes,
// a call ends or is refused with a host error or a framework message, and a refused call
// leaves the model as it was (its element count and the reflective picture of every record
// a script object holds, reference counts included). Held at the end: once the script's
// host objects and the model are gone, every host array, binding and element the script
// made is gone too.
#include "fuzz_check.hpp"
#include "fuzz_text.hpp"

#include "record_walk.hpp"

#include "bindings/elements/element_host.hpp"
#include "bindings/host_names.hpp"
#include "bindings/package.hpp"
#include "foundation/except/i_msg_id_exception.hpp"
#include "kobj/class_system.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"
#include "kobj/script_driver.hpp"
#include "ky/ky_array.hpp"
#include "qf0/element/element_impl.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

#include <boost/uuid/uuid_io.hpp>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qf::zero::Model;
using qf::zero::ModelElement;

// What the target knows of a host class of the package, read once from its definition.
struct HostClass {
    std::string shortName;
    std::string fullName;
    kobj::COSClass* cls = nullptr;
    bool elements = false;    // an element host class
    bool enumeration = false;
    std::vector<kobj::COSPropInfo*> properties;  // own and inherited
    std::vector<std::string> createInto;         // own and inherited createInto methods
    std::vector<const kyArray_tag*> members;     // an enumeration's members as host objects
};

// The classes of the neighbouring packages the host loads before the package.
const char* const kPreloaded[] = {"cvtp.mm.core.BlockSource", "cv.qfzero.treeNode.BlockAttributes", "qf.zero.meta.Argument",
                                  "cv.type_info.BusElement", "cvexec.sto.BuiltInDTypeId", tvi::element_host::kElementHostClass};

// The class of that name defined; a class of a neighbouring package it stands on that the
// host cannot load yet is made loadable first.
kobj::COSClass* defineClass(const std::string& fullName)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return kobj::COSClass::getClass(kobj::internal::makeInterned(fullName), nullptr);
        } catch (const kobj::HostError& error) {
            const std::string text = error.what();
            const std::size_t open = text.find('\'');
            const std::size_t close = text.find('\'', open + 1);
            if (error.identifier() != "Tarvo:class:UndefinedClass" || close == std::string::npos) {
                throw;
            }
            const std::string missing = text.substr(open + 1, close - open - 1);
            if (missing == fullName || attempt == 20) {
                throw;
            }
            kobj::COSClass::provideExternalClass(missing);
        }
    }
}

// The host with the package loaded and every class defined, so that nothing a class makes
// on first use (enumeration members, conversions) is counted against an input.
const std::vector<HostClass>& hostClasses()
{
    static const std::vector<HostClass> all = [] {
        for (const char* name : kPreloaded) {
            kobj::COSClass::provideExternalClass(name);
        }
        (void)qf::zero::tvi::MetaMarshalerRegistry::getInstance().registeredTypes();
        tvi::registerZodovIroInfoRepoPackage();
        kobj::COSPackage::getPackage(kobj::internal::makeInterned(tvi::kPackageName))->initialize();
        std::vector<HostClass> rows;
        for (const std::string& shortName : tvi::classRegistrationOrder()) {
            HostClass row;
            row.shortName = shortName;
            row.fullName = tvi::hostClassName(shortName);
            row.cls = defineClass(row.fullName);
            row.elements = dynamic_cast<const tvi::element_host::BindsElements*>(row.cls->getInfo()) != nullptr;
            row.enumeration = row.cls->getInfo()->isEnumeration();
            std::set<std::string> seen;
            for (const kobj::COSClass* c = row.cls; c != nullptr; c = c->getSuperclass()) {
                for (const auto& p : c->getOwnProperties()) {
                    if (seen.insert(p->getName()).second) {
                        row.properties.push_back(p.get());
                    }
                }
                for (const auto& m : c->getOwnMethods()) {
                    const std::string name = m->getName();
                    if (name.rfind("createInto", 0) == 0 && seen.insert(name).second) {
                        row.createInto.push_back(name);
                    }
                }
            }
            for (const auto& member : row.cls->getEnumMembers()) {
                row.members.push_back(member->getValue());
            }
            rows.push_back(std::move(row));
        }
        // The classes of the neighbouring packages whose elements a property or a createInto
        // hands out, loadable as on a host where those packages are installed.
        for (const HostClass& row : rows) {
            std::vector<std::string> named;
            for (const kobj::COSPropInfo* p : row.properties) {
                if (p->getDataType()) {
                    named.push_back(p->getDataType()->name);
                }
            }
            for (const std::string& method : row.createInto) {
                const kobj::COSMethodSignature* signature = row.cls->findMethod(method)->getMethodSignature();
                if (signature != nullptr) {
                    named.insert(named.end(), signature->outputs().begin(), signature->outputs().end());
                }
            }
            for (const std::string& name : named) {
                if (name.find('.') != std::string::npos && name.rfind("qf.zero.", 0) != 0 && name.rfind(tvi::kPackageName, 0) != 0 &&
                    kobj::COSClass::findClass(name) == nullptr) {
                    kobj::COSClass::provideExternalClass(name);
                    (void)defineClass(name);
                }
            }
        }
        return rows;
    }();
    return all;
}

const HostClass* hostClassNamed(const std::string& fullName)
{
    for (const HostClass& c : hostClasses()) {
        if (c.fullName == fullName) {
            return &c;
        }
    }
    return nullptr;
}

struct World {
    Model model = Model::create();
    ky::ArrayPtr modelObject;           // the script's variable holding the model, until it lets go
    ky::ArrayPtr nothing{kyCreateNumericMatrix(0, 0)};
    std::vector<ky::ArrayPtr> objects; // the host objects the script holds, in the order it got them

    World()
    {
        modelObject.reset(omCreateInstanceArray(tvi::element_host::kModelHostClass));
        model.getImpl()->addRef();
        modelObject->objects[0]->bindNative(kobj::internal::makeInterned(tvi::element_host::kModelHostClass), model.getImpl(),
                                            [](void* p) { static_cast<Model::Impl*>(p)->removeRef(); });
    }

    // Keeps a call's result when it is a host object; the script has at most 16.
    void keep(ky::ArrayPtr result)
    {
        if (result && omIsKOBJ(result.get()) && objects.size() < 16) {
            objects.push_back(std::move(result));
        }
    }

    const kyArray_tag* pick(FuzzedDataProvider& input) const
    {
        return objects.empty() ? modelValue()
                               : objects[input.ConsumeIntegralInRange<std::size_t>(0, objects.size() - 1)].get();
    }

    // The model's object, or an empty array once the script has let go of it.
    const kyArray_tag* modelValue() const { return modelObject ? modelObject.get() : nothing.get(); }

    // The model's element count and the picture of every record a held object is part of,
    // identities and reference counts included.
    std::string picture() const
    {
        std::ostringstream out;
        out << (model ? std::to_string(model.getImpl()->elementCount()) : "no model") << '\n';
        std::vector<const ModelElement::Impl*> roots;
        for (const ky::ArrayPtr& object : objects) {
            const ModelElement::Impl* impl = tvi::element_host::boundElement(object.get(), kobj::InternedName());
            if (impl == nullptr) {
                continue;
            }
            while (impl->basicContainer() != nullptr) {
                impl = impl->basicContainer();
            }
            if (std::find(roots.begin(), roots.end(), impl) == roots.end()) {
                roots.push_back(impl);
            }
        }
        for (const ModelElement::Impl* root : roots) {
            out << rollback_test::describe(ModelElement(root), true);
        }
        return out.str();
    }
};

double anyReal(FuzzedDataProvider& input)
{
    static constexpr double specials[] = {0.0,
                                          -0.0,
                                          std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          -1.0,
                                          0.5,
                                          1e30,
                                          2147483648.0,
                                          -2147483649.0,
                                          4294967296.0,
                                          18446744073709551616.0,
                                          9007199254740993.0,
                                          1.0,
                                          3.0};
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
    case 1: return input.PickValueInArray(specials);
    case 2: return static_cast<double>(input.ConsumeIntegralInRange<int>(-3, 7));
    default: {
        const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        return real;
    }
    }
}

// A shape of `count` elements as script code makes them: a row, a column or three dimensions.
void shape(kyArray_tag* array, std::size_t count, FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: array->dims = {count == 0 ? 0u : 1u, count}; break;
    case 1: array->dims = {count, count == 0 ? 0u : 1u}; break;
    case 2: array->dims = {1, count}; break;
    default: array->dims = {1, 1, count}; break;
    }
}

std::size_t anyCount(FuzzedDataProvider& input)
{
    static constexpr std::size_t counts[] = {1, 1, 1, 0, 2, 3};
    return input.PickValueInArray(counts);
}

ky::ArrayPtr numeric(std::int32_t classId, FuzzedDataProvider& input)
{
    const std::size_t count = anyCount(input);
    ky::ArrayPtr array(kyCreateNumericMatrix(1, count, classId, 0));
    shape(array.get(), count, input);
    for (std::size_t i = 0; i < count; ++i) {
        array->cells[i] = anyReal(input);
    }
    if (classId == ky::UINT64_CLASS && input.ConsumeBool()) {
        for (std::size_t i = 0; i < count; ++i) {
            kySetUint64(array.get(), i, input.ConsumeBool() ? input.ConsumeIntegral<std::uint64_t>() : ~std::uint64_t{0});
        }
    }
    return array;
}

ky::ArrayPtr textArray(const std::u16string& text, FuzzedDataProvider& input)
{
    ky::ArrayPtr array(kyCreateString_UTF16(text.c_str()));
    array->text = text; // NUL units too
    if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
        shape(array.get(), text.size(), input);
    } else {
        array->dims = {text.empty() ? 0u : 1u, text.size()};
    }
    return array;
}

std::string uuidText(FuzzedDataProvider& input)
{
    boost::uuids::uuid uuid{};
    for (auto& byte : uuid.data) {
        byte = input.ConsumeIntegral<std::uint8_t>();
    }
    return boost::uuids::to_string(uuid);
}

// A text script code may hand as an identity: a fresh one, one of an element the script
// holds, one of a destroyed element, or a text that is none.
ky::ArrayPtr identity(const World& world, FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        const kyArray_tag* object = world.pick(input);
        if (object && omIsKOBJ(object) && kyGetNumberOfElements(object) > 0) {
            const kobj::COSInterface* instance = omGetArrayElement(object, 0);
            const void* native = instance->getNativeObject(kobj::internal::makeInterned(instance->getClassName()));
            const HostClass* cls = hostClassNamed(instance->getClassName());
            if (native != nullptr && cls != nullptr && cls->elements) {
                const auto* element = static_cast<const ModelElement::Impl*>(native);
                return ky::ArrayPtr(kyCreateString(boost::uuids::to_string(element->getUuid()).c_str()));
            }
        }
        return ky::ArrayPtr(kyCreateString(uuidText(input).c_str()));
    }
    case 1: {
        std::string text = uuidText(input);
        text[static_cast<std::size_t>(input.ConsumeIntegralInRange<int>(0, 35))] = input.ConsumeIntegral<char>();
        return ky::ArrayPtr(kyCreateString(text.c_str()));
    }
    case 2: return textArray(fuzz_text::utf16(input, 40), input);
    default: return ky::ArrayPtr(kyCreateString(uuidText(input).c_str()));
    }
}

ky::ArrayPtr anyValue(World& world, const HostClass* context, FuzzedDataProvider& input, int depth);
ky::ArrayPtr fittingValue(World& world, const kobj::COSPropInfo& property, FuzzedDataProvider& input, int depth);

// A field name an initialiser of `context` may carry: one of its properties, one of another
// class, or bytes that are no name.
std::string fieldName(const HostClass* context, FuzzedDataProvider& input)
{
    if (context != nullptr && !context->properties.empty() && input.ConsumeIntegralInRange<int>(0, 3) != 0) {
        return context->properties[input.ConsumeIntegralInRange<std::size_t>(0, context->properties.size() - 1)]->getName();
    }
    if (input.ConsumeBool()) {
        const HostClass& other = hostClasses()[input.ConsumeIntegralInRange<std::size_t>(0, hostClasses().size() - 1)];
        if (!other.properties.empty()) {
            return other.properties[input.ConsumeIntegralInRange<std::size_t>(0, other.properties.size() - 1)]->getName();
        }
    }
    return input.ConsumeRandomLengthString(12);
}

// A struct array of fields of `context` (an initialiser when it has one element).
ky::ArrayPtr structArray(World& world, const HostClass* context, FuzzedDataProvider& input, int depth)
{
    const std::size_t count = input.ConsumeIntegralInRange<int>(0, 5) == 0 ? anyCount(input) : 1;
    std::vector<std::string> names;
    const int fields = input.ConsumeIntegralInRange<int>(0, 3);
    for (int f = 0; f < fields; ++f) {
        std::string name = fieldName(context, input);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    ky::ArrayPtr array(kyCreateStructMatrix(1, count, names));
    shape(array.get(), count, input);
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::string& name : names) {
            const kobj::COSPropInfo* property = context ? context->cls->findProperty(name) : nullptr;
            ky::ArrayPtr value = property && input.ConsumeBool() ? fittingValue(world, *property, input, depth + 1)
                                                                 : anyValue(world, nullptr, input, depth + 1);
            if (value) {
                kySetField(array.get(), i, name.c_str(), value.release());
            }
        }
    }
    return array;
}

// An object array of `count` instances of the class of `object` (the same one repeated).
ky::ArrayPtr objectsLike(const kyArray_tag* object, std::size_t count, FuzzedDataProvider& input)
{
    ky::ArrayPtr array(new kyArray_tag(*object));
    if (array->objects.empty() || array->underlying) {
        return array;
    }
    array->objects.resize(count, array->objects.front());
    shape(array.get(), count, input);
    return array;
}

const std::int32_t kUnnamedClassIds[] = {0, 5, 7, 8, 9, 10, 11, 13, 14, 16, 17, 19, 255, -1};

// An enumeration value: a member, or the class over any int32 storage.
ky::ArrayPtr enumerationValue(const HostClass& cls, FuzzedDataProvider& input)
{
    if (!cls.members.empty() && input.ConsumeBool()) {
        return ky::ArrayPtr(new kyArray_tag(*cls.members[input.ConsumeIntegralInRange<std::size_t>(0, cls.members.size() - 1)]));
    }
    const ky::ArrayPtr storage(kyCreateNumericScalar(ky::INT32_CLASS, 0, input.ConsumeIntegralInRange<int>(-2, 9)));
    return ky::ArrayPtr(omCreateBuiltinBasedArrayFromUnderlyingArray(cls.cls->getInternedName(), storage.get()));
}

const HostClass& anyClass(FuzzedDataProvider& input)
{
    return hostClasses()[input.ConsumeIntegralInRange<std::size_t>(0, hostClasses().size() - 1)];
}

// Any host array at all, `context` the class whose fields a struct names.
ky::ArrayPtr anyValue(World& world, const HostClass* context, FuzzedDataProvider& input, int depth)
{
    static constexpr std::int32_t numericIds[] = {ky::DOUBLE_CLASS, ky::INT32_CLASS, ky::LOGICAL_CLASS, ky::UINT64_CLASS};
    const int kind = input.ConsumeIntegralInRange<int>(0, depth >= 2 ? 9 : 12);
    switch (kind) {
    case 0: return nullptr;
    case 1: return numeric(input.PickValueInArray(numericIds), input);
    case 2: return numeric(input.PickValueInArray(kUnnamedClassIds), input);
    case 3: return textArray(fuzz_text::utf16(input, 24), input);
    case 4: return ky::ArrayPtr(kyCreateString(input.ConsumeRandomLengthString(24).c_str())); // any bytes as UTF-8
    case 5: return identity(world, input);
    case 6: return ky::ArrayPtr(new kyArray_tag(*world.pick(input))); // a held object, the model's when none
    case 7: return ky::ArrayPtr(new kyArray_tag(*world.modelValue()));
    case 8: {
        const HostClass& cls = anyClass(input);
        if (cls.enumeration) {
            return enumerationValue(cls, input);
        }
        return ky::ArrayPtr(omCreateKOBJEmpty(cls.cls->getInternedName()));
    }
    case 9: return objectsLike(world.pick(input), anyCount(input), input);
    case 10: {
        const std::size_t count = anyCount(input);
        ky::ArrayPtr cells(kyCreateCellMatrix(1, count));
        shape(cells.get(), count, input);
        for (std::size_t i = 0; i < count; ++i) {
            ky::ArrayPtr item = anyValue(world, context, input, depth + 1);
            if (item) {
                kySetCell(cells.get(), i, item.release());
            }
        }
        return cells;
    }
    default: return structArray(world, context, input, depth);
    }
}

// A value of the kind the property declares, mostly well formed, at times at its edges.
ky::ArrayPtr fittingValue(World& world, const kobj::COSPropInfo& property, FuzzedDataProvider& input, int depth)
{
    const std::string type = property.getDataType() ? property.getDataType()->name : std::string();
    const auto scalar = [&](std::int32_t classId) {
        ky::ArrayPtr array(kyCreateNumericScalar(classId, 0, anyReal(input)));
        if (classId == ky::UINT64_CLASS && input.ConsumeBool()) {
            kySetUint64(array.get(), 0, input.ConsumeIntegral<std::uint64_t>());
        }
        return array;
    };
    if (type.rfind("logical", 0) == 0) {
        return scalar(input.ConsumeBool() ? ky::LOGICAL_CLASS : ky::DOUBLE_CLASS);
    }
    if (type.rfind("int32", 0) == 0 || type.rfind("uint32", 0) == 0) {
        return scalar(input.ConsumeBool() ? ky::INT32_CLASS : ky::DOUBLE_CLASS);
    }
    if (type.rfind("uint64", 0) == 0) {
        return scalar(input.ConsumeBool() ? ky::UINT64_CLASS : ky::DOUBLE_CLASS);
    }
    if (type.rfind("double", 0) == 0) {
        return scalar(ky::DOUBLE_CLASS);
    }
    if (type == "any" && input.ConsumeBool()) {
        // A held host array takes anything; objects of the model are what it must not keep alive.
        return ky::ArrayPtr(new kyArray_tag(input.ConsumeBool() ? *world.pick(input) : *world.modelValue()));
    }
    if (type.find("vector") != std::string::npos && input.ConsumeBool()) {
        const std::size_t count = anyCount(input);
        ky::ArrayPtr cells(kyCreateCellMatrix(1, count));
        shape(cells.get(), count, input);
        for (std::size_t i = 0; i < count; ++i) {
            kySetCell(cells.get(), i, textArray(fuzz_text::utf16(input, 12), input).release());
        }
        return cells;
    }
    if (type == "char" || type.rfind("KobjFactoryString", 0) == 0) {
        return textArray(fuzz_text::utf16(input, 24), input);
    }
    if (const HostClass* cls = hostClassNamed(type)) {
        if (cls->enumeration) {
            return enumerationValue(*cls, input);
        }
        for (const ky::ArrayPtr& object : world.objects) {
            if (object->className == type && input.ConsumeBool()) {
                return ky::ArrayPtr(new kyArray_tag(*object));
            }
        }
        if (!cls->elements) {
            try {
                return kobj::script::construct(type); // a value record
            } catch (const kobj::HostError&) {
                return nullptr;
            } catch (const foundation::core::except::IMsgIDException&) {
                return nullptr;
            }
        }
    }
    return anyValue(world, nullptr, input, depth);
}

// Runs one call. A call either ends, or is refused with a host error or a framework message
// and leaves the model as it was; anything else is a fault.
void call(World& world, const char* what, const std::function<void()>& body)
{
    const std::string before = world.picture();
    try {
        body();
        return;
    } catch (const kobj::HostError& error) {
        if (fuzzTracing()) {
            std::fprintf(stderr, "  refused: %s\n", error.identifier().c_str());
        }
    } catch (const foundation::core::except::IMsgIDException& error) {
        if (fuzzTracing()) {
            std::fprintf(stderr, "  refused: %s\n", error.GetID().c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s ended with %s: %s\n", what, typeid(error).name(), error.what());
        FUZZ_REQUIRE(!"a call ends, or is refused with a host error or a framework message");
    }
    const std::string after = world.picture();
    if (after != before) {
        std::fprintf(stderr, "%s was refused and changed the model:\n--- before\n%s--- after\n%s", what, before.c_str(), after.c_str());
    }
    FUZZ_REQUIRE(after == before);
}

const kobj::COSPropInfo* anyProperty(const kyArray_tag* object, FuzzedDataProvider& input)
{
    const HostClass* own = object ? hostClassNamed(object->className) : nullptr;
    const HostClass& cls = own != nullptr && input.ConsumeIntegralInRange<int>(0, 7) != 0 ? *own : anyClass(input);
    if (cls.properties.empty()) {
        return nullptr;
    }
    return cls.properties[input.ConsumeIntegralInRange<std::size_t>(0, cls.properties.size() - 1)];
}

void trace(const char* format, const std::string& a, const std::string& b = "")
{
    if (fuzzTracing()) {
        std::fprintf(stderr, format, a.c_str(), b.c_str());
    }
}

// A host array as a trace shows it: class, dimensions, and what it holds, one level deep.
std::string shown(const kyArray_tag* array, int depth = 0)
{
    if (array == nullptr) {
        return "null";
    }
    std::string out = array->classId == ky::OBJECT_CLASS ? array->className : "class " + std::to_string(array->classId);
    for (std::size_t i = 0; i < array->dims.size(); ++i) {
        out += (i == 0 ? " " : "x") + std::to_string(array->dims[i]);
    }
    if (!array->objects.empty()) {
        char instance[32];
        std::snprintf(instance, sizeof instance, " @%p", static_cast<const void*>(array->objects.front().get()));
        out += instance;
    }
    if (!array->cells.empty()) {
        out += " [" + std::to_string(array->cells.front()) + (array->cells.size() > 1 ? " ..]" : "]");
    }
    if (!array->text.empty()) {
        out += " '" + std::string(array->text.begin(), array->text.end()) + "'";
    }
    if (depth == 0) {
        for (std::size_t i = 0; i < array->elements.size(); ++i) {
            const std::string field = array->fieldNames.empty() ? "" : array->fieldNames[i % array->fieldNames.size()] + "=";
            out += " {" + field + shown(array->elements[i].get(), 1) + "}";
        }
    }
    return out;
}

std::string shown(const std::vector<const kyArray_tag*>& arrays)
{
    std::string out;
    for (const kyArray_tag* array : arrays) {
        out += "\n    " + shown(array);
    }
    return out;
}

void construct(World& world, FuzzedDataProvider& input)
{
    const HostClass& cls = anyClass(input);
    std::vector<ky::ArrayPtr> inputs;
    if (cls.elements && input.ConsumeIntegralInRange<int>(0, 7) != 0) {
        inputs.emplace_back(new kyArray_tag(*world.modelValue()));
    } else if (input.ConsumeBool()) {
        inputs.push_back(anyValue(world, &cls, input, 0));
    }
    const int more = input.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < more; ++i) {
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: inputs.push_back(identity(world, input)); break;
        case 1: inputs.push_back(structArray(world, &cls, input, 0)); break;
        case 2: inputs.push_back(objectsLike(world.pick(input), 1, input)); break; // an object as initialiser
        default: inputs.push_back(anyValue(world, &cls, input, 0)); break;
        }
    }
    std::vector<const kyArray_tag*> arguments;
    for (const ky::ArrayPtr& a : inputs) {
        arguments.push_back(a.get());
    }
    trace("construct %s with%s\n", cls.shortName, shown(arguments));
    call(world, "a constructor", [&] { world.keep(kobj::script::construct(cls.fullName, arguments)); });
}

void write(World& world, FuzzedDataProvider& input)
{
    const kyArray_tag* object = world.pick(input);
    const kobj::COSPropInfo* property = anyProperty(object, input);
    if (property == nullptr) {
        return;
    }
    const ky::ArrayPtr value = input.ConsumeBool() ? fittingValue(world, *property, input, 0) : anyValue(world, nullptr, input, 0);
    trace("set %s to %s\n", shown(object) + "." + property->getName(), shown(value.get()));
    call(world, "a property write", [&] { kobj::script::setProperty(object, property->getName(), value.get()); });
}

void read(World& world, FuzzedDataProvider& input)
{
    const kyArray_tag* object = world.pick(input);
    const kobj::COSPropInfo* property = anyProperty(object, input);
    if (property == nullptr) {
        return;
    }
    trace("get %s.%s\n", shown(object), property->getName());
    call(world, "a property read", [&] { world.keep(kobj::script::getProperty(object, property->getName())); });
}

void createInto(World& world, FuzzedDataProvider& input)
{
    const kyArray_tag* owner = world.pick(input);
    const HostClass* own = hostClassNamed(owner->className);
    const HostClass& cls = own != nullptr && !own->createInto.empty() && input.ConsumeIntegralInRange<int>(0, 7) != 0 ? *own
                                                                                                                    : anyClass(input);
    if (cls.createInto.empty()) {
        return;
    }
    const std::string& method = cls.createInto[input.ConsumeIntegralInRange<std::size_t>(0, cls.createInto.size() - 1)];
    std::vector<ky::ArrayPtr> inputs;
    const int more = input.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < more; ++i) {
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: inputs.push_back(identity(world, input)); break;
        case 1: inputs.push_back(structArray(world, nullptr, input, 0)); break;
        case 2: inputs.push_back(objectsLike(world.pick(input), 1, input)); break;
        default: inputs.push_back(anyValue(world, nullptr, input, 0)); break;
        }
    }
    std::vector<const kyArray_tag*> arguments = {owner};
    for (const ky::ArrayPtr& a : inputs) {
        arguments.push_back(a.get());
    }
    const int nlhs = input.ConsumeIntegralInRange<int>(0, 1);
    trace("%s with%s\n", cls.shortName + "." + method, shown(arguments));
    call(world, "a createInto", [&] {
        std::vector<ky::ArrayPtr> out = kobj::script::call(cls.fullName, method, nlhs, arguments);
        for (ky::ArrayPtr& result : out) {
            world.keep(std::move(result));
        }
    });
}

// What the framework's destroy does to the element behind a held object; the object stays.
void destroy(World& world, FuzzedDataProvider& input)
{
    const kyArray_tag* object = world.pick(input);
    ModelElement::Impl* element = tvi::element_host::boundElement(object, kobj::InternedName());
    if (element == nullptr) {
        return;
    }
    trace("destroy %s%s\n", shown(object));
    call(world, "a destruction", [&] { element->destroy(); });
}

// The script lets go of the model while it still holds objects of its elements.
void letGoOfModel(World& world)
{
    trace("let go of the model%s%s\n", "");
    world.modelObject.reset();
    world.model = Model();
}

void letGo(World& world, FuzzedDataProvider& input)
{
    if (world.objects.empty()) {
        return;
    }
    const std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, world.objects.size() - 1);
    trace("let go of %s%s\n", shown(world.objects[at].get()));
    world.objects.erase(world.objects.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)hostClasses();
    const std::int64_t arrays = ky::liveArrays();
    const std::int64_t elements = qf::zero::ElementImpl::liveCount();
    const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
    FuzzedDataProvider input(data, size);
    {
        World world;
        for (int steps = 0; steps < 48 && input.remaining_bytes() > 0; ++steps) {
            switch (input.ConsumeIntegralInRange<int>(0, 15)) {
            case 0:
            case 1:
            case 2: construct(world, input); break;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: write(world, input); break;
            case 8:
            case 9: read(world, input); break;
            case 10:
            case 11:
            case 12: createInto(world, input); break;
            case 13: destroy(world, input); break;
            case 14: letGo(world, input); break;
            default: letGoOfModel(world); break;
            }
        }
        // The script lets go of its objects in the order it got them, then of the model.
        while (!world.objects.empty()) {
            world.objects.erase(world.objects.begin());
        }
    }
    if (ky::liveArrays() != arrays || qf::zero::ElementImpl::liveCount() != elements ||
        kobj::factory::basic::BindingRegistry::size() != bindings) {
        std::fprintf(stderr, "left alive: %lld host arrays, %lld elements, %lld bindings\n",
                     static_cast<long long>(ky::liveArrays() - arrays),
                     static_cast<long long>(qf::zero::ElementImpl::liveCount() - elements),
                     static_cast<long long>(kobj::factory::basic::BindingRegistry::size()) - static_cast<long long>(bindings));
    }
    FUZZ_REQUIRE(ky::liveArrays() == arrays);
    FUZZ_REQUIRE(qf::zero::ElementImpl::liveCount() == elements);
    FUZZ_REQUIRE(kobj::factory::basic::BindingRegistry::size() == bindings);
    return 0;
}
