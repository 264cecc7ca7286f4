#pragma once
// The root record's properties as rows of a table: each property with the kind of value it
// holds, so one rule is checked over all the properties it applies to.
#include "../record_support.hpp"
#include "../rollback/record_walk.hpp"

#include "qf0/observe/recorder.hpp"

#include <limits>

namespace root_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;
using qf::zero::observe::EventKind;

enum class Kind { Plain, Optional, HostArray, ValueList, Child, ChildList };

struct Row {
    meta::Property property;
    unsigned long index;
    Kind kind;
    std::u16string type;
};

inline Kind kindOf(const meta::Property& p)
{
    const meta::Type& type = p.impl()->getType();
    const std::u16string name = type ? type.impl()->getName() : u"";
    if (p.impl()->isComposite()) {
        return p.impl()->isMany() ? Kind::ChildList : Kind::Child;
    }
    if (p.impl()->isMany()) {
        return Kind::ValueList;
    }
    if (name == u"KyArray") {
        return Kind::HostArray;
    }
    return p.impl()->getValueFlags() == 0 ? Kind::Optional : Kind::Plain;
}

// The 171 stored properties in index order, as the root answers them by index.
inline const std::vector<Row>& rows()
{
    static const std::vector<Row> all = [] {
        Model model = Model::create();
        ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);
        std::vector<Row> found;
        for (unsigned long i = 1; i <= 171; ++i) {
            const meta::Property p = root.impl()->getPropertyByIndex(i);
            const meta::Type& type = p.impl()->getType();
            found.push_back({p, i, kindOf(p), type ? type.impl()->getName() : u""});
        }
        return found;
    }();
    return all;
}

inline std::vector<Row> rowsOf(Kind kind)
{
    std::vector<Row> found;
    for (const Row& r : rows()) {
        if (r.kind == kind) {
            found.push_back(r);
        }
    }
    return found;
}

inline std::string nameOf(const meta::Property& p)
{
    const std::u16string n = p.impl()->getName();
    return std::string(n.begin(), n.end());
}

// A root in a model of its own, kept alive with it.
struct Fixture {
    Model model = Model::create();
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);
    ZodovIroInfoRoot::Impl& impl() const { return *root.impl(); }
};

// The property indexes announced while `call` ran, in order; only those of `subject` when
// one is given. The framework's collections announce their own changes as well.
inline std::vector<std::uint64_t> announced(const std::function<void()>& call, const void* subject = nullptr)
{
    qf::zero::observe::ScopedRecorder recorder;
    call();
    std::vector<std::uint64_t> indexes;
    for (const auto& e : recorder->of(EventKind::NotifyModifying)) {
        if (!subject || e.subject == subject) {
            indexes.push_back(e.index);
        }
    }
    return indexes;
}

// The indexes of the root's properties of `kind`, ascending.
inline std::vector<std::uint64_t> indexesOf(std::initializer_list<Kind> kinds)
{
    std::vector<std::uint64_t> found;
    for (const Row& r : rows()) {
        if (std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end()) {
            found.push_back(r.index);
        }
    }
    return found;
}

using BuilderPtr = std::unique_ptr<ModelElement::Builder>;

// A builder of a class that fits the property: the first concrete class of the package that
// does, or the builder of the neighbouring package's class.
inline BuilderPtr childBuilderFor(const meta::Property& p, const Model& model)
{
    const meta::Type& type = p.impl()->getType();
    if (type.getImpl() == cv::ci::Model::metaClass().getImpl()) {
        return BuilderPtr(new cv::ci::Model::Builder(model));
    }
    if (type.getImpl() == cvexec::mm::sto::ClientDataRegistry::metaClass().getImpl()) {
        return BuilderPtr(new cvexec::mm::sto::ClientDataRegistry::Builder(model));
    }
    return rollback_test::fitting(type).front()->builder(model);
}

// Child k of a collection, as its class.
template <class C, class Coll>
C childAt(const Coll& collection, std::size_t k)
{
    return C(static_cast<const typename C::Impl*>(collection.getAllValuesAndProxies().at(k).getImpl()));
}

template <class Coll>
void clearChildren(Coll& collection)
{
    collection.getGenericInterface()->genericClear();
}

} // namespace root_test
