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
#include <typeinfo>
#include <unordered_map>
#include <utility>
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

// Asked for every element at every step, so found in a table of every concrete class.
inline const ClassEntry* entryOf(const meta::Class& cls)
{
    static const std::unordered_map<const void*, const ClassEntry*> byClass = [] {
        std::unordered_map<const void*, const ClassEntry*> table;
        for (const ClassEntry& e : concreteClasses()) {
            table.emplace(e.metaClass->getImpl(), &e);
        }
        return table;
    }();
    const auto found = byClass.find(cls.getImpl());
    return found == byClass.end() ? nullptr : found->second;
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
// out and counted by unansweredIndices. What answers follows from the C++ class alone, and
// the walks ask for every element at every step, so each class's are found once a thread.
inline const std::vector<meta::Property>& propertiesOf(const ModelElement::Impl& impl, unsigned long n)
{
    thread_local std::map<std::pair<const std::type_info*, unsigned long>, std::vector<meta::Property>> ofClass;
    const std::pair<const std::type_info*, unsigned long> key(&typeid(impl), n);
    if (const auto known = ofClass.find(key); known != ofClass.end()) {
        return known->second;
    }
    std::vector<meta::Property> found;
    found.reserve(n);
    for (unsigned long i = 1; i <= n; ++i) {
        try {
            found.push_back(impl.getPropertyByIndex(i));
        } catch (const qf::zero::FrameworkError& e) {
            if (std::string(e.id()) != "NoSuchProperty") {
                throw;
            }
        }
    }
    return ofClass.emplace(key, std::move(found)).first->second;
}

inline std::u16string typeNameOf(const meta::Property& p)
{
    const meta::Type& type = p.impl()->getType();
    return type ? type.impl()->getName() : u"";
}

// Written through a pointer into a string sized once: the pictures turn texts of thousands
// of characters to hex at every step, and appending digit by digit costs most of a script.
inline std::string hexOf(const void* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out(size * 2, '\0');
    char* to = out.data();
    const auto* from = static_cast<const unsigned char*>(data);
    for (const unsigned char* end = from + size; from != end; ++from) {
        *to++ = digits[*from >> 4];
        *to++ = digits[*from & 15];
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

// A key as a keyed collection tells keys apart, in a form cheap to make and to compare, since
// the watch reads every keyed containment at every step and text keys run to thousands of
// characters: a text key by its raw bytes behind a letter that says which kind of text it is;
// any other key as describeValue gives it, but for -0 and +0, which the order holds for one
// key. readableKey turns it to the text describeValue gives, for a message.
inline std::string filedKeyOf(const Value& key)
{
    if (!key.hasCell() || qf::zero::values::isEnumerationTyped(key)) {
        return describeValue(key);
    }
    const meta::Type& type = key.getType();
    const std::u16string name = type ? type.impl()->getName() : u"";
    const auto raw = [](char letter, const void* data, std::size_t size) {
        std::string out(size + 1, letter);
        std::memcpy(out.data() + 1, data, size);
        return out;
    };
    if (name == u"String") {
        const std::u16string s = key.getValue<std::u16string>();
        return raw('s', s.data(), s.size() * sizeof(char16_t));
    }
    if (name == u"StdString") {
        const std::string s = key.getValue<std::string>();
        return raw('S', s.data(), s.size());
    }
    if (name == u"Real" && key.getValue<double>() == 0) {
        return "real zero";
    }
    return describeValue(key);
}

// A key in filedKeyOf's form as describeValue gives it, for a message: of the forms filedKeyOf
// gives, only a raw text key's begins with either letter.
inline std::string readableKey(const std::string& key)
{
    if (!key.empty() && (key.front() == 's' || key.front() == 'S')) {
        return key.front() + hexOf(key.data() + 1, key.size() - 1);
    }
    return key;
}

// An element's address as a picture names it.
inline std::string addressText(const void* impl)
{
    std::ostringstream out;
    out << impl;
    return out.str();
}

// The picture of the subtree under `e`. With `identity` it names every element by its
// address and gives its reference count, for a record compared with itself; without, two
// records built the same way give the same picture. Built by appending to strings, not
// through a stream: the runner pictures every child of a containment that keeps no order to
// sort them, at every step.
inline std::string describe(const ModelElement& e, bool identity, int depth = 0)
{
    ModelElement::Impl& impl = *e.getImpl();
    const ClassEntry* entry = entryOf(impl.getMetaClass());
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const auto flag = [](bool b) { return b ? '1' : '0'; };
    std::string out = indent + (entry ? entry->name : "?") + " valid=" + flag(impl.isValid()) + " proxy=" + flag(impl.isProxy());
    if (identity) {
        out += " @" + addressText(&impl) + " refs=" + std::to_string(impl.getRefCount());
    }
    out += '\n';
    if (!entry) {
        return out;
    }
    for (const meta::Property& p : propertiesOf(impl, entry->n)) {
        const std::u16string name = p.impl()->getName();
        out += indent + "  " + std::to_string(p.impl()->getIndex()) + ' ' + std::string(name.begin(), name.end()) + " has=" +
               flag(impl.hasPropertyValue(p, Tag::PUBLIC_ACCESS)) + ": ";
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
                out += '\n' + (v.hasCell() ? child(v.getValue<ModelElement>()) : indent + "    none\n");
            } else {
                out += describeValue(v) + '\n';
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
        out += std::to_string(items.size()) + '\n';
        for (const std::string& item : items) {
            out += item;
        }
    }
    return out;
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
// or a multimap's entries in its own order, each with the key it is filed under (in
// filedKeyOf's form, as the lookups by key answer it; an entry no lookup hands out any more is
// marked so), its proxies after them unfiled.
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
    const auto file = [&](const Value& key, const ModelElement& e) {
        if (e.getImpl()) {
            keysOf[e.getImpl()].push_back(filedKeyOf(key));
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
