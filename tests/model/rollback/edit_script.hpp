#pragma once
// Seeded records and edit scripts over every concrete class. A script is drawn up front as
// plain numbers, so the same script can be replayed on another record, or replayed without
// the steps of its abandoned inner transactions.
#include "record_walk.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/generic_primitive_interface.hpp"
#include "qf0/model/transaction.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace rollback_test {

using Rng = std::mt19937_64;

inline std::uint64_t draw(Rng& rng, std::uint64_t n) { return n == 0 ? 0 : rng() % n; }

inline double drawReal(Rng& rng)
{
    static const double edges[] = {std::nan(""), -0.0, 0.0, std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
                                   1e308, -2.5};
    return edges[draw(rng, std::size(edges))];
}

inline std::u16string drawText(Rng& rng)
{
    switch (draw(rng, 5)) {
    case 0: return u"";
    case 1: return std::u16string(4000 + draw(rng, 100), u'x');
    case 2: return u"\u00e9\u4e2d\U0001F600";
    case 3: return std::u16string(1, u'\0') + u"a";
    default: return u"k" + std::u16string(1, static_cast<char16_t>(u'a' + draw(rng, 6)));
    }
}

// A value of the property's type drawn from `rng`; an empty value when the test cannot make
// one (a type of another package).
inline Value drawValue(const meta::Property& p, Rng& rng)
{
    const std::u16string type = typeNameOf(p);
    using qf::zero::values::standardTypeOf;
    if (type == u"Boolean") {
        return Value::createPrimitiveValue<bool>(standardTypeOf<bool>(), draw(rng, 2) == 1, true);
    }
    if (type == u"Integer") {
        static const int edges[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 7};
        return Value::createPrimitiveValue<int>(standardTypeOf<int>(), edges[draw(rng, std::size(edges))], true);
    }
    if (type == u"UnlimitedNatural") {
        return Value::createPrimitiveValue<unsigned int>(standardTypeOf<unsigned int>(), draw(rng, 2) ? 0u : ~0u - static_cast<unsigned>(draw(rng, 3)), true);
    }
    if (type == u"UInteger64") {
        return Value::createPrimitiveValue<unsigned long>(standardTypeOf<unsigned long>(), draw(rng, 2) ? 0ul : ~0ul - draw(rng, 3), true);
    }
    if (type == u"Real") {
        return Value::createPrimitiveValue<double>(standardTypeOf<double>(), drawReal(rng), true);
    }
    if (type == u"String") {
        return Value::createPrimitiveValue<std::u16string>(standardTypeOf<std::u16string>(), drawText(rng), true);
    }
    if (type == u"StdString") {
        const std::u16string t = drawText(rng);
        return Value::createPrimitiveValue<std::string>(standardTypeOf<std::string>(), std::string(t.begin(), t.end()), true);
    }
    if (type == u"RateInfo") {
        RateInfo r;
        r.setPeriod(drawReal(rng)).setOffset(drawReal(rng)).setNonFcnCallPartitionName(drawText(rng)).setRateIdx(static_cast<int>(draw(rng, 5)));
        return Value::createPrimitiveValue<RateInfo>(MetaPackageCv_zodoviro_info::getInstance()->type_RateInfo, r, true);
    }
    if (type == u"KyArray") {
        // A value carries a host array without owning it: the array lives until the test ends.
        static struct Arrays {
            std::vector<kyArray_tag*> held;
            ~Arrays()
            {
                for (kyArray_tag* a : held) {
                    kyDestroyArray(a);
                }
            }
        } arrays;
        kyArray_tag* a = kyCreateNumericMatrix(1, 2);
        arrays.held.push_back(a);
        a->cells = {drawReal(rng), drawReal(rng)};
        return Value::createPrimitiveValue<kyArray_tag*>(standardTypeOf<kyArray_tag*>(), a, true);
    }
    const meta::Type& t = p.impl()->getType();
    if (t && qf::zero::values::isEnumerationTyped(qf::zero::values::makeEnumeratorValue(t, 0))) {
        return qf::zero::values::makeEnumeratorValue(t, static_cast<std::int32_t>(draw(rng, 2)));
    }
    return Value();
}

// A builder of a class fitting `type`, with its attributes and children drawn from `rng`.
inline std::unique_ptr<ModelElement::Builder> drawBuilder(const ClassEntry& entry, const Model& model, Rng& rng, int depth);

inline std::unique_ptr<ModelElement::Builder> drawChildBuilder(const meta::Property& p, const Model& model, Rng& rng, int depth)
{
    const std::vector<const ClassEntry*> classes = fitting(p.impl()->getType());
    if (classes.empty()) {
        return nullptr;
    }
    return drawBuilder(*classes[draw(rng, classes.size())], model, rng, depth);
}

inline std::unique_ptr<ModelElement::Builder> drawBuilder(const ClassEntry& entry, const Model& model, Rng& rng, int depth)
{
    std::unique_ptr<ModelElement::Builder> builder = entry.builder(model);
    // The property handles of the class: a made element answers them.
    const ModelElement probe = entry.create(model);
    const std::vector<meta::Property> properties = propertiesOf(*probe.getImpl(), entry.n);
    probe.getImpl()->destroy();
    for (const meta::Property& p : properties) {
        if (draw(rng, 3) == 0) {
            continue;
        }
        try {
            if (p.impl()->isComposite()) {
                // One child at most under a unique key: two drawn keys often agree.
                const int most = p.impl()->getValueFlags() == 6 ? 2 : 3;
                const int count = p.impl()->isMany() ? static_cast<int>(draw(rng, most)) : 1;
                for (int k = 0; k < count && depth < 2; ++k) {
                    std::unique_ptr<ModelElement::Builder> child = drawChildBuilder(p, model, rng, depth + 1);
                    if (child) {
                        builder->setOrAdd(p, child);
                    }
                }
            } else {
                const int count = p.impl()->isMany() ? static_cast<int>(draw(rng, 4)) : 1;
                for (int k = 0; k < count; ++k) {
                    const Value v = drawValue(p, rng);
                    if (v.getType()) {
                        builder->setOrAdd(p, v);
                    }
                }
            }
        } catch (const std::exception&) {
            // A value the builder refuses (a key given twice, a derived rate) is left out.
        }
    }
    return builder;
}

// A record of `entry`'s class, made through builders, in a transaction of its own. A draw
// the builder refuses (two children given one key) is drawn again from the next seed.
inline ModelElement makeRecord(const ClassEntry& entry, const Model& model, std::uint64_t seed)
{
    for (std::uint64_t attempt = 0;; ++attempt) {
        Rng rng(seed + attempt * 0x9e3779b97f4a7c15ull);
        try {
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            std::unique_ptr<ModelElement::Builder> builder = drawBuilder(entry, model, rng, 0);
            ModelElement made = builder->create(boost::uuids::nil_uuid());
            t.commit();
            return made;
        } catch (const std::exception&) {
            if (attempt == 20) {
                throw;
            }
        }
    }
}

enum class Step { Edit, Begin, Commit, Abandon, Destroy, CreateLoose };

struct Op {
    Step step;
    std::uint64_t element, property, action, position, seed;
};

// A script of `length` steps; Begin, Commit and Abandon pair up as a well-nested tree.
inline std::vector<Op> drawScript(std::uint64_t seed, int length)
{
    Rng rng(seed);
    std::vector<Op> ops;
    int open = 0;
    for (int i = 0; i < length; ++i) {
        const std::uint64_t roll = draw(rng, 100);
        Step step = Step::Edit;
        if (roll < 6) {
            step = Step::Begin;
        } else if (roll < 10 && open > 0) {
            step = draw(rng, 2) ? Step::Commit : Step::Abandon;
        } else if (roll < 13) {
            step = Step::Destroy;
        } else if (roll < 15) {
            step = Step::CreateLoose;
        }
        open += step == Step::Begin ? 1 : (step == Step::Commit || step == Step::Abandon) ? -1 : 0;
        ops.push_back({step, rng(), rng(), rng(), rng(), rng()});
    }
    for (; open > 0; --open) {
        ops.push_back({Step::Commit, 0, 0, 0, 0, 0});
    }
    return ops;
}

// Whether every Commit and Abandon closes a Begin before it.
inline bool wellNested(const std::vector<Op>& ops)
{
    int open = 0;
    for (const Op& op : ops) {
        open += op.step == Step::Begin ? 1 : (op.step == Step::Commit || op.step == Step::Abandon) ? -1 : 0;
        if (open < 0) {
            return false;
        }
    }
    return true;
}

// The script without its abandoned inner transactions: what should remain of it.
inline std::vector<Op> withoutAbandoned(const std::vector<Op>& ops)
{
    std::vector<Op> kept;
    std::vector<std::size_t> starts; // positions in kept where each open transaction began
    for (const Op& op : ops) {
        if (op.step == Step::Begin) {
            starts.push_back(kept.size());
        } else if (op.step == Step::Commit) {
            starts.pop_back();
        } else if (op.step == Step::Abandon) {
            kept.resize(starts.back());
            starts.pop_back();
        } else {
            kept.push_back(op);
        }
    }
    return kept;
}

// The children of `c`, an unordered collection's in the order of their pictures: a hash set
// iterates in the order of its elements' uuids, which are drawn afresh in every model, so a
// record and its twin would otherwise pick different children for the same step.
inline std::vector<ModelElement> childrenInReplayOrder(const qf::zero::ReferenceCollection& c, const meta::Property& p)
{
    std::vector<ModelElement> children = c.getAllValuesAndProxies();
    if (p.impl()->isOrdered()) {
        return children;
    }
    std::vector<std::pair<std::string, ModelElement>> keyed;
    for (const ModelElement& child : children) {
        keyed.emplace_back(describe(child, false), child);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    children.clear();
    for (auto& [text, child] : keyed) {
        children.push_back(child);
    }
    return children;
}

// Every element of the subtree, the root first; a dead element is listed but not entered.
inline void collect(const ModelElement& e, std::vector<ModelElement>& out)
{
    out.push_back(e);
    if (!e.getImpl()->isValid() || !e.getImpl()->getModelImpl()) {
        return;
    }
    const ClassEntry* entry = entryOf(e.getImpl()->getMetaClass());
    for (const meta::Property& p : entry ? propertiesOf(*e.getImpl(), entry->n) : std::vector<meta::Property>{}) {
        if (!p.impl()->isComposite()) {
            continue;
        }
        const Value v = e.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
        if (!p.impl()->isMany()) {
            if (v.hasCell() && v.getValue<ModelElement>().getImpl()) {
                collect(v.getValue<ModelElement>(), out);
            }
            continue;
        }
        const auto* c = static_cast<const qf::zero::ReferenceCollection*>(static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
        for (const ModelElement& child : childrenInReplayOrder(*c, p)) {
            if (child.getImpl()) {
                collect(child, out);
            }
        }
    }
}

// Runs a script on the record under `root`. Transactions of the script nest inside the one
// the caller holds open; failing steps are refused by the library and left at that.
class Runner {
public:
    Runner(const Model& model, const ModelElement& root) : m_model(model), m_root(root) {}

    // Stops at the first step that leaves a dead element (destroyed, or without a model) in
    // the record, and names that step in `broken()`.
    void run(const std::vector<Op>& ops)
    {
        for (std::size_t i = 0; i < ops.size() && m_broken.empty(); ++i) {
            step(ops[i]);
            m_elements.clear();
            collect(m_root, m_elements);
            for (const ModelElement& e : m_elements) {
                if (!e.getImpl()->isValid() || !e.getImpl()->getModelImpl()) {
                    m_broken = "step " + std::to_string(i) + " (" + stepName(ops[i].step) + ") left a dead " +
                               entryOf(e.getImpl()->getMetaClass())->name + " in the record";
                    break;
                }
            }
        }
        while (!m_open.empty()) {
            m_open.back().commit();
            m_open.pop_back();
        }
        m_elements.clear(); // no handle of the script outlives it
    }

    const std::string& broken() const noexcept { return m_broken; }

    static std::string stepName(Step s)
    {
        static const char* names[] = {"edit", "begin", "commit", "abandon", "destroy", "create loose"};
        return names[static_cast<int>(s)];
    }

private:
    void step(const Op& op)
    {
        if (tracing()) {
            std::fprintf(stderr, "step %s\n", stepName(op.step).c_str());
        }
        switch (op.step) {
        case Step::Begin: m_open.push_back(m_model.getImpl()->beginTransaction(false)); return;
        case Step::Commit: m_open.back().commit(); m_open.pop_back(); return;
        case Step::Abandon: m_open.pop_back(); return;
        default: break;
        }
        if (m_elements.empty()) {
            collect(m_root, m_elements);
        }
        const ModelElement target = m_elements[pick(op.element, m_elements.size())];
        try {
            if (op.step == Step::Destroy) {
                if (target != m_root) {
                    target.getImpl()->destroy();
                }
            } else if (op.step == Step::CreateLoose) {
                concreteClasses()[pick(op.seed, concreteClasses().size())].create(m_model);
            } else {
                edit(target, op);
            }
        } catch (const std::exception&) {
            // Refused: a key already taken, a position out of range, a type that does not fit.
        }
    }

    static std::uint64_t pick(std::uint64_t x, std::uint64_t n) { return n == 0 ? 0 : x % n; }

    // CV_ROLLBACK_TRACE prints each edit, to cut a failing script down by hand.
    static bool tracing()
    {
        return std::getenv("CV_ROLLBACK_TRACE") != nullptr;
    }

    void edit(const ModelElement& target, const Op& op)
    {
        ModelElement::Impl& impl = *target.getImpl();
        const ClassEntry* entry = entryOf(impl.getMetaClass());
        const std::vector<meta::Property> properties = entry ? propertiesOf(impl, entry->n) : std::vector<meta::Property>{};
        if (properties.empty()) {
            return;
        }
        const meta::Property p = properties[pick(op.property, properties.size())];
        Rng rng(op.seed);
        if (tracing()) {
            const std::u16string name = p.impl()->getName();
            std::fprintf(stderr, "edit %s.%s action %llu position %llu\n", entry->name.c_str(),
                         std::string(name.begin(), name.end()).c_str(), static_cast<unsigned long long>(op.action % 6),
                         static_cast<unsigned long long>(op.position));
        }
        if (!p.impl()->isMany() && !p.impl()->isComposite()) {
            Value v = drawValue(p, rng);
            if (!v.getType()) {
                return;
            }
            if (p.impl()->getValueFlags() == 0 && pick(op.action, 4) == 0) {
                Value empty;
                empty.m_type = v.getType();
                empty.m_kind = qf::zero::VALUE_SINGLE;
                v = empty; // an optional attribute cleared
            }
            impl.setPropertyValue(p, v, Tag::PUBLIC_ACCESS);
            return;
        }
        if (!p.impl()->isMany()) {
            const ModelElement made = pick(op.action, 3) == 0 ? ModelElement() : newChild(p, rng);
            Value v = made.getImpl() ? Value::createElementValue<ModelElement>(p, made) : Value();
            if (!made.getImpl()) {
                // An empty value of the property's class clears the child.
                v = impl.getPropertyValue(p, Tag::IN_MEMORY_ONLY);
                if (v.hasCell() && v.getValue<ModelElement>()) {
                    v.getValue<ModelElement>().getImpl()->destroy();
                }
                return;
            }
            impl.setPropertyValue(p, v, Tag::PUBLIC_ACCESS);
            return;
        }
        const Value live = impl.getPropertyValue(p, Tag::PUBLIC_ACCESS);
        auto* owned = static_cast<qf::zero::AbstractOwnedCollection*>(live.getCell());
        if (p.impl()->isComposite()) {
            editChildren(static_cast<qf::zero::ReferenceCollection&>(*owned), p, op, rng);
        } else {
            editValues(static_cast<qf::zero::AbstractPrimitiveCollection&>(*owned), p, op, rng);
        }
    }

    ModelElement newChild(const meta::Property& p, Rng& rng)
    {
        const std::vector<const ClassEntry*> classes = fitting(p.impl()->getType());
        if (classes.empty()) {
            return ModelElement();
        }
        std::unique_ptr<ModelElement::Builder> b = drawBuilder(*classes[rollback_test::draw(rng, classes.size())], m_model, rng, 1);
        return b->create(boost::uuids::nil_uuid());
    }

    void editChildren(qf::zero::ReferenceCollection& c, const meta::Property& p, const Op& op, Rng& rng)
    {
        qf::zero::GenericCollectionInterface& g = *c.getGenericInterface();
        const std::uint64_t size = g.genericSize();
        const std::vector<ModelElement> held = childrenInReplayOrder(c, p);
        const std::uint64_t action = pick(op.action, 6);
        if (action == 0 || size == 0) {
            if (ModelElement child = newChild(p, rng); child.getImpl()) {
                g.genericAdd(child);
            }
        } else if (action == 1) {
            g.genericRemove(held[pick(op.position, held.size())]);
        } else if (action == 2) {
            g.genericClear();
        } else if (action == 3 && g.isSequenceInterface()) {
            auto& s = static_cast<qf::zero::GenericSequenceInterface&>(g);
            if (ModelElement child = newChild(p, rng); child.getImpl()) {
                s.genericInsert(child, pick(op.position, size + 1));
            }
        } else if (action == 4 && g.isSequenceInterface()) {
            auto& s = static_cast<qf::zero::GenericSequenceInterface&>(g);
            if (ModelElement child = newChild(p, rng); child.getImpl()) {
                s.genericReplace(child, pick(op.position, size));
            }
        } else if (action == 3 || action == 4) {
            rekey(held[pick(op.position, held.size())], p, rng);
        } else if (g.isSequenceInterface()) {
            static_cast<qf::zero::GenericSequenceInterface&>(g).genericRemoveAt(pick(op.position, size));
        } else {
            held[pick(op.position, held.size())].getImpl()->destroy();
        }
    }

    // Gives a child of a keyed collection another key through its key property.
    static void rekey(const ModelElement& child, const meta::Property& p, Rng& rng)
    {
        const ModelElement& key = p.impl()->getQualifiedBy();
        const ClassEntry* entry = entryOf(child.getImpl()->getMetaClass());
        if (!key.getImpl() || !entry) {
            return;
        }
        for (const meta::Property& k : propertiesOf(*child.getImpl(), entry->n)) {
            if (k.getImpl() == key.getImpl()) {
                const Value v = drawValue(k, rng);
                if (v.getType()) {
                    child.getImpl()->setPropertyValue(k, v, Tag::PUBLIC_ACCESS);
                }
                return;
            }
        }
    }

    static void editValues(qf::zero::AbstractPrimitiveCollection& c, const meta::Property& p, const Op& op, Rng& rng)
    {
        const Value v = drawValue(p, rng);
        if (!v.getType()) {
            return;
        }
        const std::vector<Value> items = c.getAllValues();
        auto* s = dynamic_cast<qf::zero::GenericPrimitiveSequenceInterface*>(c.getGenericInterface());
        const std::uint64_t size = items.size();
        switch (pick(op.action, 6)) {
        case 0: c.genericAdd(v); break;
        case 1: if (size) c.genericRemove(items[pick(op.position, size)]); break;
        case 2: c.clear(); break;
        case 3: if (s) s->genericInsert(v, pick(op.position, size + 1)); else c.genericAdd(v); break;
        case 4: if (s && size) s->genericReplace(v, pick(op.position, size)); break;
        default: if (s && size) s->genericRemoveAt(pick(op.position, size)); break;
        }
    }

    Model m_model;
    ModelElement m_root;
    std::vector<qf::zero::Transaction> m_open;
    std::vector<ModelElement> m_elements; // the record's elements after the last step
    std::string m_broken;
};

} // namespace rollback_test
