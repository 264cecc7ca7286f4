#pragma once
// What the rollback tests know about every concrete class, and a deep, reflective picture of
// a record: every indexed property of every element, children in their order where the
// property is ordered, containment links and reference counts; and the raw contents of one
// containment as the protocol oracle records them.
#include "../../support/protocol_oracle.hpp"
#include "model/concrete_classes.hpp"

#include "framework/element/value_conversion.hpp"
#include "ky/ky_array.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/element/builder.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/value/value.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rollback_test {

using namespace ZodovIroInfoRepo;
using qf::zero::Model;
using qf::zero::ModelElement;
using qf::zero::Value;
namespace meta = qf::zero::meta;
using Tag = ModelElement::Impl::ReflectionPrivateTag;

struct ClassEntry {
    std::string name;
    const meta::Class* metaClass;
    unsigned long n;
    std::function<ModelElement(const Model&)> create;
    std::function<std::unique_ptr<ModelElement::Builder>(const Model&)> builder;
};

inline const std::vector<ClassEntry>& concreteClasses()
{
    static const std::vector<ClassEntry> all = [] {
        std::vector<ClassEntry> rows;
        generated::ConcreteClasses::forEach([&]<class Entry>() {
            using C = typename Entry::Class;
            const std::u16string name = C::metaClass().impl()->getName();
            rows.push_back({std::string(name.begin(), name.end()), &C::metaClass(), Entry::propertyCount,
                            [](const Model& m) { return ModelElement(C::create(m)); },
                            [](const Model& m) { return std::unique_ptr<ModelElement::Builder>(new typename C::Builder(m)); }});
        });
        return rows;
    }();
    return all;
}

inline const ClassEntry* entryOf(const meta::Class& cls)
{
    for (const ClassEntry& e : concreteClasses()) {
        if (e.metaClass->getImpl() == cls.getImpl()) {
            return &e;
        }
    }
    return nullptr;
}

// The concrete classes whose elements a property of type `type` may hold.
inline std::vector<const ClassEntry*> fitting(const meta::Type& type)
{
    std::vector<const ClassEntry*> found;
    for (const ClassEntry& e : concreteClasses()) {
        if (e.metaClass->impl()->isKindOf(type)) {
            found.push_back(&e);
        }
    }
    return found;
}

// The indexed properties of an element, 1 to N. A level the element's C++ class does not
// have (the indices a base class of another package brings) answers none; those are left
// out and counted by unansweredIndices.
inline std::vector<meta::Property> propertiesOf(const ModelElement::Impl& impl, unsigned long n)
{
    std::vector<meta::Property> found;
    for (unsigned long i = 1; i <= n; ++i) {
        try {
            found.push_back(impl.getPropertyByIndex(i));
        } catch (const qf::zero::FrameworkError& e) {
            if (std::string(e.id()) != "NoSuchProperty") {
                throw;
            }
        }
    }
    return found;
}

inline std::u16string typeNameOf(const meta::Property& p)
{
    const meta::Type& type = p.impl()->getType();
    return type ? type.impl()->getName() : u"";
}

inline std::string hexOf(const void* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = static_cast<const unsigned char*>(data)[i];
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Doubles by their bits, so NaN equals NaN and -0.0 differs from 0.0.
inline std::string bitsOf(double d) { return hexOf(&d, sizeof d); }

inline std::string u8(const std::u16string& s) { return hexOf(s.data(), s.size() * sizeof(char16_t)); }

// A single attribute value, exactly.
inline std::string describeValue(const Value& v)
{
    if (!v.hasCell()) {
        return "-";
    }
    if (qf::zero::values::isEnumerationTyped(v)) {
        return "enum " + std::to_string(qf::zero::values::readLow32(v));
    }
    const meta::Type& type = v.getType();
    const std::u16string name = type ? type.impl()->getName() : u"";
    if (name == u"Boolean") {
        return v.getValue<bool>() ? "true" : "false";
    }
    if (name == u"Integer") {
        return std::to_string(v.getValue<int>());
    }
    if (name == u"UnlimitedNatural") {
        return std::to_string(v.getValue<unsigned int>());
    }
    if (name == u"UInteger64") {
        return std::to_string(v.getValue<unsigned long>());
    }
    if (name == u"Real") {
        return bitsOf(v.getValue<double>());
    }
    if (name == u"String") {
        return "s" + u8(v.getValue<std::u16string>());
    }
    if (name == u"StdString") {
        const std::string s = v.getValue<std::string>();
        return "S" + hexOf(s.data(), s.size());
    }
    if (name == u"RateInfo") {
        const RateInfo r = v.getValue<RateInfo>();
        std::ostringstream out;
        out << "rate " << bitsOf(r.period) << ' ' << bitsOf(r.offset) << ' ' << u8(r.nonFcnCallPartitionName) << ' '
            << r.clockedByExternalRuntimeEvent << r.taskedExplicitly << ' ' << r.rateIdx << ' ' << r.priority << ' '
            << r.compiled << r.needAbsoluteTime << r.isEmpty;
        return out.str();
    }
    if (name == u"KyArray") {
        const kyArray_tag* a = v.getValue<kyArray_tag*>();
        if (!a) {
            return "ky null";
        }
        std::string out = "ky " + std::to_string(a->classId) + " " + u8(a->text);
        for (std::size_t d : a->dims) {
            out += " " + std::to_string(d);
        }
        for (double c : a->cells) {
            out += " " + bitsOf(c);
        }
        return out;
    }
    return "type " + u8(name) + " " + std::to_string(v.getKind());
}

// The picture of the subtree under `e`. With `identity` it names every element by its
// address and gives its reference count, for a record compared with itself; without, two
// records built the same way give the same picture.
inline std::string describe(const ModelElement& e, bool identity, int depth = 0)
{
    ModelElement::Impl& impl = *e.getImpl();
    const ClassEntry* entry = entryOf(impl.getMetaClass());
    std::ostringstream out;
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << (entry ? entry->name : "?") << " valid=" << impl.isValid() << " proxy=" << impl.isProxy();
    if (identity) {
        out << " @" << static_cast<const void*>(&impl) << " refs=" << impl.getRefCount();
    }
    out << '\n';
    if (!entry) {
        return out.str();
    }
    for (const meta::Property& p : propertiesOf(impl, entry->n)) {
        const std::uint64_t i = p.impl()->getIndex();
        const std::u16string name = p.impl()->getName();
        out << indent << "  " << i << ' ' << std::string(name.begin(), name.end()) << " has="
            << impl.hasPropertyValue(p, Tag::PUBLIC_ACCESS) << ": ";
        const Value v = impl.getPropertyValue(p, Tag::IN_MEMORY_ONLY);
        // A child in its container: the link back names this element and this property.
        const auto child = [&](const ModelElement& c) {
            if (!c.getImpl()) {
                return std::string(indent + "    null\n");
            }
            const bool linked = c.getImpl()->basicContainer() == &impl && c.getImpl()->containmentFeature() == p;
            return std::string(linked ? "" : indent + "    NOT LINKED TO ITS CONTAINER\n") + describe(c, identity, depth + 2);
        };
        if (!p.impl()->isMany()) {
            if (p.impl()->isComposite()) {
                out << '\n' << (v.hasCell() ? child(v.getValue<ModelElement>()) : indent + "    none\n");
            } else {
                out << describeValue(v) << '\n';
            }
            continue;
        }
        std::vector<std::string> items;
        if (p.impl()->isComposite()) {
            const auto* collection = static_cast<const qf::zero::ReferenceCollection*>(
                static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
            for (const ModelElement& c : collection->getAllValuesAndProxies()) {
                items.push_back(child(c));
            }
        } else {
            const auto* collection = static_cast<const qf::zero::AbstractPrimitiveCollection*>(
                static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
            for (const Value& item : collection->getAllValues()) {
                items.push_back(indent + "    " + describeValue(item) + "\n");
            }
        }
        if (!p.impl()->isOrdered()) {
            std::sort(items.begin(), items.end());
        }
        out << items.size() << '\n';
        for (const std::string& item : items) {
            out << item;
        }
    }
    return out.str();
}

// The live collection of a many-valued property of a live element.
inline qf::zero::ReferenceCollection& liveChildren(const ModelElement& owner, const meta::Property& p)
{
    const Value v = owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
    return *static_cast<qf::zero::ReferenceCollection*>(static_cast<qf::zero::AbstractOwnedCollection*>(v.getCell()));
}

inline protocol_oracle::Shape shapeOf(const ModelElement& owner, const meta::Property& p)
{
    using protocol_oracle::Shape;
    if (!p.impl()->isMany()) {
        return Shape::Single;
    }
    const qf::zero::GenericCollectionInterface& g = *liveChildren(owner, p).getGenericInterface();
    return g.isSequenceInterface() ? Shape::Sequence : g.isMapInterface() ? Shape::Map : g.isMultimapInterface() ? Shape::Multimap : Shape::Set;
}

// What a containment of a live element holds, proxies included and nothing resolved: a map's
// or a multimap's entries in its own order, each with the key it is filed under (as the
// lookups by key answer it; an entry no lookup hands out any more is marked so), its proxies
// after them unfiled.
inline protocol_oracle::Contents rawContents(const ModelElement& owner, const meta::Property& p)
{
    using protocol_oracle::Entry;
    protocol_oracle::Contents contents;
    if (!p.impl()->isMany()) {
        const Value v = owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
        if (v.hasCell() && v.getValue<ModelElement>().getImpl()) {
            contents.push_back({v.getValue<ModelElement>(), ""});
        }
        return contents;
    }
    qf::zero::ReferenceCollection& c = liveChildren(owner, p);
    const qf::zero::GenericCollectionInterface& g = *c.getGenericInterface();
    if (!g.isMapInterface() && !g.isMultimapInterface()) {
        for (const ModelElement& e : c.getAllValuesAndProxies()) {
            contents.push_back({e, ""});
        }
        return contents;
    }
    std::map<const ModelElement::Impl*, std::vector<std::string>> keysOf; // in key order
    // A key as the collection tells keys apart: its order holds -0 and +0 for one key.
    const auto keyText = [](const Value& key) {
        const meta::Type& type = key.getType();
        if (key.hasCell() && type && type.impl()->getName() == u"Real" && key.getValue<double>() == 0) {
            return std::string("real zero");
        }
        return describeValue(key);
    };
    const auto file = [&](const Value& key, const ModelElement& e) {
        if (e.getImpl()) {
            keysOf[e.getImpl()].push_back(keyText(key));
        }
    };
    if (g.isMapInterface()) {
        const auto& m = static_cast<const qf::zero::GenericMapInterface&>(g);
        for (const Value& key : m.genericKeys()) {
            file(key, m.genericGet(key));
        }
    } else {
        const auto& m = static_cast<const qf::zero::GenericMultimapInterface&>(g);
        for (const Value& key : m.genericKeys()) {
            for (const ModelElement& e : m.genericGet(key)) {
                file(key, e);
            }
        }
    }
    const std::vector<ModelElement> filed = c.getAllValues();
    for (const ModelElement& e : filed) {
        std::vector<std::string>& keys = keysOf[e.getImpl()];
        contents.push_back({e, keys.empty() ? "(under a key it no longer has)" : keys.front()});
        if (!keys.empty()) {
            keys.erase(keys.begin());
        }
    }
    const std::vector<ModelElement> all = c.getAllValuesAndProxies();
    for (std::size_t i = filed.size(); i < all.size(); ++i) {
        contents.push_back({all[i], ""});
    }
    return contents;
}

} // namespace rollback_test
