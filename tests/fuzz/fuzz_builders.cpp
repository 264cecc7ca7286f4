// Scripts of builder steps over every concrete element class of the package: attributes
// given values of their own type (NaN, -0.0, odd and long texts, enumerators no literal has)
// and of other types, child builders added to every containment (of fitting classes, of
// other classes, none at all, one builder in place of another, made for the model, for none
// or for another model), properties of other classes, and creations outside transactions,
// inside committed ones and inside abandoned ones, in either model, a builder made again and
// builders dropped unused. Held after every step: a refused step changes nothing in the
// builders; a tree holding a builder of another model is refused; a creation leaves the
// other model's element count and trees as they were and no transaction open there; a
// failed creation leaves its model as it was; a creation adds exactly the elements of the
// tree it made, whose attributes read back as given (bit for bit), whose children are the
// builders given, each containment listing as many entries as it counts, none empty, each
// entry's container its owner under the property, and a position past the end refused with
// std::out_of_range changing nothing;
// an abandoned transaction takes its elements out again. On the elements made: a loader's
// raw write of the element a stored proxy child stands for (the proxy leaves with its
// container link; refused writes and abandoned ones leave it in place, linked), and every
// write to a destroyed element (refused with a framework message, changing nothing).
#include "fuzz_check.hpp"
#include "fuzz_text.hpp"

#include "edit_script.hpp"

#include "framework/element/builder_operations.hpp"
#include "framework/values/value_cells.hpp"
#include "framework/values/value_checks.hpp"
#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/model/transaction.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rollback_test;
using Builder = ModelElement::Builder;
using qf::zero::values::standardTypeOf;

// The indexed properties of each concrete class, read once from an element made for it.
const std::vector<meta::Property>& propertiesOfClass(const ClassEntry& entry)
{
    static std::map<const ClassEntry*, std::vector<meta::Property>> known;
    auto found = known.find(&entry);
    if (found == known.end()) {
        const Model scratch = Model::create();
        const ModelElement probe = entry.create(scratch);
        found = known.emplace(&entry, propertiesOf(*probe.getImpl(), entry.n)).first;
        probe.getImpl()->destroy();
    }
    return found->second;
}

bool holdsChildren(const ClassEntry& entry)
{
    const std::vector<meta::Property>& properties = propertiesOfClass(entry);
    return std::any_of(properties.begin(), properties.end(), [](const meta::Property& p) { return p.impl()->isComposite(); });
}

double anyReal(FuzzedDataProvider& input)
{
    static constexpr double specials[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::denorm_min(), 1e308, 1.0};
    if (input.ConsumeBool()) {
        return input.PickValueInArray(specials);
    }
    const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
    double real;
    std::memcpy(&real, &bits, sizeof real);
    return real;
}

std::u16string anyText(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return u"";
    case 1: return std::u16string(1, static_cast<char16_t>(u'a' + input.ConsumeIntegralInRange<int>(0, 2)));
    case 2: return std::u16string(input.ConsumeIntegralInRange<std::size_t>(300, 1200), u'x');
    default: return fuzz_text::utf16(input, 12);
    }
}

// A value of the type named, or an empty value for a type the target cannot make.
Value valueOfType(const std::u16string& type, const meta::Type& metaType, FuzzedDataProvider& input)
{
    if (type == u"Boolean") {
        return Value::createPrimitiveValue<bool>(standardTypeOf<bool>(), input.ConsumeBool(), true);
    }
    if (type == u"Integer") {
        return Value::createPrimitiveValue<int>(standardTypeOf<int>(), input.ConsumeIntegral<int>(), true);
    }
    if (type == u"UnlimitedNatural") {
        return Value::createPrimitiveValue<unsigned int>(standardTypeOf<unsigned int>(), input.ConsumeIntegral<unsigned>(), true);
    }
    if (type == u"UInteger64") {
        return Value::createPrimitiveValue<unsigned long>(standardTypeOf<unsigned long>(), input.ConsumeIntegral<unsigned long>(), true);
    }
    if (type == u"Real") {
        return Value::createPrimitiveValue<double>(standardTypeOf<double>(), anyReal(input), true);
    }
    if (type == u"String") {
        return Value::createPrimitiveValue<std::u16string>(standardTypeOf<std::u16string>(), anyText(input), true);
    }
    if (type == u"StdString") {
        const std::u16string units = anyText(input);
        std::string bytes;
        for (char16_t unit : units) {
            bytes.push_back(static_cast<char>(unit));
        }
        return Value::createPrimitiveValue<std::string>(standardTypeOf<std::string>(), bytes, true);
    }
    if (type == u"RateInfo") {
        RateInfo r;
        r.setPeriod(anyReal(input)).setOffset(anyReal(input)).setNonFcnCallPartitionName(anyText(input));
        r.setRateIdx(input.ConsumeIntegral<int>()).setPriority(input.ConsumeIntegral<int>());
        r.setCompiled(input.ConsumeBool()).setIsEmpty(input.ConsumeBool());
        return Value::createPrimitiveValue<RateInfo>(MetaPackageCv_zodoviro_info::getInstance()->type_RateInfo, r, true);
    }
    if (type == u"ServicePortKey") {
        ServicePortKey k;
        k.portIdx = input.ConsumeIntegral<int>();
        k.portType = anyText(input);
        k.blockPath = anyText(input);
        k.startElemIdx = input.ConsumeIntegral<int>();
        return Value::createPrimitiveValue<ServicePortKey>(MetaPackageCv_zodoviro_info::getInstance()->type_ServicePortKey, k, true);
    }
    if (metaType && qf::zero::values::isEnumerationTyped(qf::zero::values::makeEnumeratorValue(metaType, 0))) {
        // Any enumerator, also one no literal has.
        const std::int32_t e = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int32_t>(0, 3) : input.ConsumeIntegral<std::int32_t>();
        return qf::zero::values::makeEnumeratorValue(metaType, e);
    }
    return Value();
}

// A value of the property's own type, or (when `foreign`) one of a type picked at random.
Value anyValue(const meta::Property& p, bool foreign, FuzzedDataProvider& input)
{
    if (!foreign) {
        return valueOfType(typeNameOf(p), p.impl()->getType(), input);
    }
    static const std::u16string types[] = {u"Boolean", u"Integer", u"UnlimitedNatural", u"UInteger64", u"Real",
                                           u"String", u"StdString", u"RateInfo", u"ServicePortKey"};
    return valueOfType(input.PickValueInArray(types), meta::Type(), input);
}

// What a builder was given, to hold the element made from it to.
struct Node {
    const ClassEntry* entry;
    std::unique_ptr<Builder> owned; // empty once the builder went to a parent
    Builder* builder;
    Node* parent = nullptr;
    std::map<std::uint64_t, std::string> singles;                 // property index: last value taken
    std::map<std::uint64_t, std::vector<std::string>> values;     // property index: values taken, in order
    std::map<std::uint64_t, std::vector<Node*>> children;          // property index: child builders taken
    bool dead = false;
};

bool isAttribute(const meta::Property& p) { return !p.impl()->isComposite(); }

// The model a builder is made for: the script's, none, or the other one.
enum class Home { Own, None, Elsewhere };

Home anyHome(FuzzedDataProvider& input)
{
    const int pick = input.ConsumeIntegralInRange<int>(0, 5);
    return pick == 0 ? Home::None : pick == 1 ? Home::Elsewhere : Home::Own;
}

struct Script {
    Model model = Model::create();
    // Another model, with a tree of its own from the start: a creation in one model never
    // changes the other.
    Model elsewhere = Model::create();
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<ModelElement> made;          // the trees creations made in `model`, while they last
    std::vector<ModelElement> madeElsewhere; // and those made in `elsewhere`

    // A builder of `entry`'s class; one made without a model takes its parent's as a child
    // and refuses to create on its own.
    Node* make(const ClassEntry& entry, Home home = Home::Own)
    {
        auto node = std::make_unique<Node>();
        node->entry = &entry;
        node->owned = entry.builder(home == Home::Own ? model : home == Home::Elsewhere ? elsewhere : Model());
        node->builder = node->owned.get();
        nodes.push_back(std::move(node));
        return nodes.back().get();
    }

    std::vector<Node*> live() const
    {
        std::vector<Node*> found;
        for (const auto& n : nodes) {
            if (!n->dead) {
                found.push_back(n.get());
            }
        }
        return found;
    }
    std::vector<Node*> free() const
    {
        std::vector<Node*> found;
        for (Node* n : live()) {
            if (n->owned) {
                found.push_back(n);
            }
        }
        return found;
    }
    static bool isWithin(const Node* n, const Node* ancestor)
    {
        for (; n; n = n->parent) {
            if (n == ancestor) {
                return true;
            }
        }
        return false;
    }
    // A builder its parent let go of, with everything under it.
    void bury(Node* gone)
    {
        for (Node* n : live()) {
            if (isWithin(n, gone)) {
                n->dead = true;
            }
        }
    }
    void drop(Node* n)
    {
        bury(n);
        n->owned.reset();
    }
};

// A step the builder refuses raises a framework message; anything else escapes to the fuzzer.
bool refused(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        if (fuzzTracing()) {
            std::fprintf(stderr, "refused: %s\n", e.GetBaseMsgIDObj().id().c_str());
        }
        return true;
    }
    return false;
}

std::string pictureOf(const Value& v) { return describeValue(v); }

std::vector<ModelElement> childrenOf(const ModelElement& e, const meta::Property& p)
{
    const Value v = e.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
    if (!p.impl()->isMany()) {
        return v.hasCell() && v.getValue<ModelElement>().getImpl() ? std::vector<ModelElement>{v.getValue<ModelElement>()}
                                                                   : std::vector<ModelElement>{};
    }
    const auto* c = static_cast<const qf::zero::ReferenceCollection*>(static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
    return c->getAllValuesAndProxies();
}

// A position at or past `size` read through `at` raises std::out_of_range (the caller
// checks that nothing changed).
template <class At>
void requireRefusedPastTheEnd(std::uint64_t size, At&& at)
{
    for (const std::uint64_t past : {size, size + 1, std::numeric_limits<std::uint64_t>::max()}) {
        bool outOfRange = false;
        try {
            at(past);
        } catch (const std::out_of_range&) {
            outOfRange = true;
        }
        FUZZ_REQUIRE(outOfRange);
    }
}

// The element made from `node`, held to what the builder was given and to the rules every
// containment keeps. `counted` adds the elements of the tree.
void checkMade(const ModelElement& made, const Node& node, std::size_t& counted)
{
    ++counted;
    ModelElement::Impl& impl = *made.getImpl();
    FUZZ_REQUIRE(impl.isValid() && !impl.isProxy());
    FUZZ_REQUIRE(impl.getMetaClass().getImpl() == node.entry->metaClass->getImpl());
    const std::string before = describe(made, true);
    for (const meta::Property& p : propertiesOfClass(*node.entry)) {
        const std::uint64_t index = p.impl()->getIndex();
        if (isAttribute(p)) {
            const Value v = impl.getPropertyValue(p, Tag::IN_MEMORY_ONLY);
            if (!p.impl()->isMany()) {
                if (const auto given = node.singles.find(index); given != node.singles.end()) {
                    FUZZ_REQUIRE(pictureOf(v) == given->second);
                }
                continue;
            }
            const auto* c = static_cast<const qf::zero::AbstractPrimitiveCollection*>(static_cast<const qf::zero::AbstractOwnedCollection*>(v.getCell()));
            FUZZ_REQUIRE(c != nullptr);
            std::vector<std::string> held;
            for (const Value& item : c->getAllValues()) {
                held.push_back(pictureOf(item));
            }
            FUZZ_REQUIRE(c->size() == held.size());
            if (auto* s = dynamic_cast<qf::zero::GenericPrimitiveSequenceInterface*>(c->getGenericInterface())) {
                requireRefusedPastTheEnd(held.size(), [s](std::uint64_t past) { s->genericAt(past); });
            }
            if (const auto given = node.values.find(index); given != node.values.end() && p.impl()->isOrdered()) {
                FUZZ_REQUIRE(held == given->second);
            }
            continue;
        }
        const std::vector<ModelElement> children = childrenOf(made, p);
        const std::vector<Node*> given = node.children.count(index) ? node.children.at(index) : std::vector<Node*>{};
        if (p.impl()->isMany()) {
            const Value v = impl.getPropertyValue(p, Tag::IN_MEMORY_ONLY);
            auto* c = static_cast<qf::zero::ReferenceCollection*>(static_cast<qf::zero::AbstractOwnedCollection*>(v.getCell()));
            qf::zero::GenericCollectionInterface& view = *c->getGenericInterface();
            FUZZ_REQUIRE(view.genericSize() == children.size());
            FUZZ_REQUIRE(children.size() == given.size());
            if (view.isSequenceInterface()) {
                auto& s = static_cast<qf::zero::GenericSequenceInterface&>(view);
                requireRefusedPastTheEnd(children.size(), [&s](std::uint64_t past) { s.genericAt(past); });
            }
        } else {
            FUZZ_REQUIRE(children.size() == (given.empty() ? 0u : 1u));
        }
        const bool ordered = !p.impl()->isMany() || p.impl()->isOrdered();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ModelElement& child = children[i];
            FUZZ_REQUIRE(child.getImpl() != nullptr);
            FUZZ_REQUIRE(child.getImpl()->basicContainer() == &impl);
            FUZZ_REQUIRE(child.getImpl()->containmentFeature() == p);
            if (ordered) {
                checkMade(child, *given[p.impl()->isMany() ? i : given.size() - 1], counted);
            } else {
                // Unordered children are matched to their builders by class only: their own
                // values are checked, not which builder made which.
                std::vector<ModelElement> below;
                collect(child, below);
                counted += below.size();
            }
        }
    }
    FUZZ_REQUIRE(describe(made, true) == before); // the reads past the end changed nothing
}

// Whether a builder below `node` is bound to a model other than `home`: its creation is then
// refused before that builder makes anything. (One bound to none takes the root's.)
bool holdsBuilderOfAnotherModel(const Node& node, const Model& home)
{
    for (const auto& [index, children] : node.children) {
        for (const Node* child : children) {
            const Model& bound = child->builder->getModel();
            if ((bound && bound != home) || holdsBuilderOfAnotherModel(*child, home)) {
                return true;
            }
        }
    }
    return false;
}

// What a creation in one model may not change in the other: its element count, the trees
// made there, and no transaction left open.
std::string pictureOfModel(const Model& model, const std::vector<ModelElement>& trees)
{
    std::string picture = std::to_string(model.getImpl()->elementCount()) + (model.getImpl()->inTransaction() ? " open\n" : "\n");
    for (const ModelElement& root : trees) {
        picture += describe(root, true);
    }
    return picture;
}

// Creates from a builder of the script: a free one, or (as its own tree) one given to a parent.
// The creation runs in the builder's model (the script's for one bound to none, which is
// refused); the other model is held to stay as it was.
void create(Script& script, FuzzedDataProvider& input)
{
    const std::vector<Node*> from = input.ConsumeIntegralInRange<int>(0, 3) == 0 ? script.live() : script.free();
    if (from.empty()) {
        return;
    }
    Node* node = from[input.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
    const bool inElsewhere = node->builder->getModel() == script.elsewhere;
    const Model& target = inElsewhere ? script.elsewhere : script.model;
    const Model& other = inElsewhere ? script.model : script.elsewhere;
    const std::vector<ModelElement>& otherTrees = inElsewhere ? script.made : script.madeElsewhere;
    const bool crossing = holdsBuilderOfAnotherModel(*node, node->builder->getModel());
    const int where = input.ConsumeIntegralInRange<int>(0, 2); // outside, committed, abandoned
    const bool takenUuid = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    const std::size_t before = target.getImpl()->elementCount();
    boost::uuids::uuid uuid = boost::uuids::nil_uuid();
    std::optional<qf::zero::Transaction> transaction;
    if (where > 0) {
        transaction.emplace(target.getImpl()->beginTransaction(false));
    }
    if (takenUuid) {
        // A uuid an element of the model has already.
        uuid = node->entry->create(target).getImpl()->getUuid();
    }
    const std::size_t ready = target.getImpl()->elementCount();
    const std::string untouched = pictureOfModel(other, otherTrees);
    if (fuzzTracing()) {
        std::fprintf(stderr, "create %s %s%s%s%s\n", node->entry->name.c_str(), where == 0 ? "outside" : where == 1 ? "committed" : "abandoned",
                     takenUuid ? " with a taken uuid" : "", inElsewhere ? " in the other model" : "",
                     crossing ? " holding a builder of another model" : "");
    }
    ModelElement made;
    if (refused([&] { made = node->builder->create(uuid); })) {
        FUZZ_REQUIRE(target.getImpl()->elementCount() == ready);
    } else {
        FUZZ_REQUIRE(!takenUuid && !crossing && node->builder->getModel());
        std::size_t counted = 0;
        checkMade(made, *node, counted);
        FUZZ_REQUIRE(target.getImpl()->elementCount() == ready + counted);
        if (fuzzTracing()) {
            std::fprintf(stderr, "made %zu elements\n", counted);
        }
    }
    FUZZ_REQUIRE(pictureOfModel(other, otherTrees) == untouched);
    if (where == 1) {
        transaction->commit();
    } else if (where == 2) {
        transaction.reset();
        FUZZ_REQUIRE(target.getImpl()->elementCount() == before);
        FUZZ_REQUIRE(!made);
    }
    if (made) {
        (inElsewhere ? script.madeElsewhere : script.made).push_back(made);
    }
}

// ---- steps on the elements made

// Every element of the trees made that is still there, proxies left out.
std::vector<ModelElement> madeElements(const Script& script)
{
    std::vector<ModelElement> all;
    for (const ModelElement& root : script.made) {
        if (root) {
            collect(root, all);
        }
    }
    std::vector<ModelElement> found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found), [](const ModelElement& e) { return e && !e.getImpl()->isProxy(); });
    return found;
}

const ClassEntry& classOf(const ModelElement& e)
{
    const ClassEntry* entry = entryOf(e.getImpl()->getMetaClass());
    FUZZ_REQUIRE(entry != nullptr);
    return *entry;
}

// A proxy of a concrete class: a placeholder standing for the element `id` names.
ModelElement proxyOfClass(const meta::Class& cls, const Model& model, const qf::zero::ProxyId& id)
{
    using Make = ModelElement (*)(const Model&, const qf::zero::ProxyId&);
    static const std::map<const void*, Make> makers = [] {
        std::map<const void*, Make> found;
        generated::ConcreteClasses::forEach([&]<class Entry>() {
            using C = typename Entry::Class;
            found[C::metaClass().getImpl()] = [](const Model& m, const qf::zero::ProxyId& i) {
                return ModelElement(cv::element::createProxy<C>(m, i));
            };
        });
        return found;
    }();
    const auto maker = makers.find(cls.getImpl());
    FUZZ_REQUIRE(maker != makers.end());
    return maker->second(model, id);
}

ModelElement storedChild(const ModelElement& owner, const meta::Property& p)
{
    const Value v = owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
    return v.hasCell() ? v.getValue<ModelElement>() : ModelElement();
}

bool linkedTo(const ModelElement& child, const ModelElement& owner, const meta::Property& p)
{
    return child.getImpl()->basicContainer() == owner.getImpl() && child.getImpl()->containmentFeature() == p;
}

// A loader writes the element a stored proxy child stands for, under a tag that holds
// resolution back: written (the proxy leaves with its link), refused (an element of another
// model or class: nothing changes), or abandoned with the transaction around it (the proxy
// comes back, linked). The proxy then goes to another owner, the first one destroyed or not.
void loaderWrite(Script& script, FuzzedDataProvider& input)
{
    const auto singlesOf = [](const ModelElement& e) {
        std::vector<meta::Property> singles;
        for (const meta::Property& p : propertiesOfClass(classOf(e))) {
            if (p.impl()->isComposite() && !p.impl()->isMany()) {
                singles.push_back(p);
            }
        }
        return singles;
    };
    // An element made that holds a single child, or else a new one of a class that does.
    ModelElement owner;
    {
        std::vector<ModelElement> holders = madeElements(script);
        holders.erase(std::remove_if(holders.begin(), holders.end(), [&](const ModelElement& e) { return singlesOf(e).empty(); }),
                      holders.end());
        if (holders.empty() || input.ConsumeIntegralInRange<int>(0, 3) == 0) {
            std::vector<const ClassEntry*> classes;
            for (const ClassEntry& c : concreteClasses()) {
                if (std::any_of(propertiesOfClass(c).begin(), propertiesOfClass(c).end(),
                                [](const meta::Property& p) { return p.impl()->isComposite() && !p.impl()->isMany(); })) {
                    classes.push_back(&c);
                }
            }
            holders = {classes[input.ConsumeIntegralInRange<std::size_t>(0, classes.size() - 1)]->create(script.model)};
        }
        owner = holders[input.ConsumeIntegralInRange<std::size_t>(0, holders.size() - 1)];
    }
    const std::vector<meta::Property> singles = singlesOf(owner);
    const meta::Property p = singles[input.ConsumeIntegralInRange<std::size_t>(0, singles.size() - 1)];
    const std::vector<const ClassEntry*> fits = fitting(p.impl()->getType());
    if (fits.empty()) {
        return;
    }
    const ClassEntry& cls = *fits[input.ConsumeIntegralInRange<std::size_t>(0, fits.size() - 1)];
    const Model& model = script.model;
    const ModelElement loaded = cls.create(model);
    const qf::zero::ProxyId id = input.ConsumeBool() ? loaded.getImpl()->getPersistentProxyId(true)
                                                     : qf::zero::ProxyId{qf::zero::ElementId{u"not loaded", u""}, boost::none};
    const ModelElement proxy = proxyOfClass(*cls.metaClass, model, id);
    const auto valueOf = [&](const ModelElement& e) { return Value::createElementValue<ModelElement>(p, e); };
    owner.getImpl()->setPropertyValue(p, valueOf(proxy), Tag::PUBLIC_ACCESS);
    FUZZ_REQUIRE(storedChild(owner, p) == proxy && linkedTo(proxy, owner, p));

    const Tag& tag = input.ConsumeBool() ? Tag::IN_MEMORY_ONLY : Tag::NO_PROXY_RESOLVE;
    const std::string before = describe(owner, false);
    const int what = input.ConsumeIntegralInRange<int>(0, 3); // written, another model, another class, abandoned
    if (fuzzTracing()) {
        std::fprintf(stderr, "loader write %d into %s\n", what, classOf(owner).name.c_str());
    }
    const auto proxyInPlace = [&] {
        FUZZ_REQUIRE(storedChild(owner, p) == proxy && linkedTo(proxy, owner, p));
        FUZZ_REQUIRE(!loaded.getImpl()->basicContainer());
        FUZZ_REQUIRE(describe(owner, false) == before);
    };
    if (what == 0) {
        owner.getImpl()->setPropertyValue(p, valueOf(loaded), tag);
        FUZZ_REQUIRE(storedChild(owner, p) == loaded && linkedTo(loaded, owner, p));
        FUZZ_REQUIRE(!proxy.getImpl()->basicContainer() && !proxy.getImpl()->containmentFeature());
    } else if (what == 1 || what == 2) {
        const Model elsewhere = Model::create();
        std::vector<const ClassEntry*> others;
        for (const ClassEntry& c : concreteClasses()) {
            if (!c.metaClass->impl()->isKindOf(p.impl()->getType())) {
                others.push_back(&c);
            }
        }
        if (what == 2 && others.empty()) {
            return;
        }
        const Value wrong = what == 1 ? valueOf(cls.create(elsewhere))
                                      : valueOf(others[input.ConsumeIntegralInRange<std::size_t>(0, others.size() - 1)]->create(model));
        std::optional<qf::zero::Transaction> transaction;
        if (input.ConsumeBool()) {
            transaction.emplace(model.getImpl()->beginTransaction(false));
        }
        FUZZ_REQUIRE(refused([&] { owner.getImpl()->setPropertyValue(p, wrong, tag); }));
        proxyInPlace();
        transaction.reset();
        proxyInPlace();
    } else {
        {
            qf::zero::Transaction transaction = model.getImpl()->beginTransaction(false);
            owner.getImpl()->setPropertyValue(p, valueOf(loaded), tag);
            FUZZ_REQUIRE(storedChild(owner, p) == loaded);
        }
        proxyInPlace();
    }
    if (input.ConsumeBool()) {
        return;
    }
    // The proxy goes to another owner; the first one, destroyed first, may be freed by then.
    const ClassEntry& ownerClass = classOf(owner);
    if (input.ConsumeBool()) {
        owner.getImpl()->destroy();
        owner = ModelElement();
    }
    if (!proxy) {
        return; // still held, it went with its owner
    }
    const ModelElement next = ownerClass.create(model);
    next.getImpl()->setPropertyValue(p, valueOf(proxy), Tag::PUBLIC_ACCESS);
    FUZZ_REQUIRE(storedChild(next, p) == proxy && linkedTo(proxy, next, p));
    if (owner) {
        FUZZ_REQUIRE(storedChild(owner, p) != proxy);
    }
}

// An element of the trees made is destroyed; every write to one of its single-valued
// properties that would change it is then refused with a framework message, and nothing
// of it changes.
void writeDestroyed(Script& script, FuzzedDataProvider& input)
{
    std::vector<ModelElement> elements = madeElements(script);
    if (elements.empty() || input.ConsumeIntegralInRange<int>(0, 3) == 0) {
        elements = {concreteClasses()[input.ConsumeIntegralInRange<std::size_t>(0, concreteClasses().size() - 1)].create(script.model)};
    }
    const ModelElement element = elements[input.ConsumeIntegralInRange<std::size_t>(0, elements.size() - 1)];
    element.getImpl()->destroy();
    FUZZ_REQUIRE(!element);
    const std::string before = describe(element, true);
    if (fuzzTracing()) {
        std::fprintf(stderr, "writes to a destroyed %s\n", classOf(element).name.c_str());
    }
    for (const meta::Property& p : propertiesOfClass(classOf(element))) {
        if (p.impl()->isMany() || p.impl()->isDerived() || !input.ConsumeBool()) {
            continue;
        }
        Value v;
        if (p.impl()->isComposite()) {
            const std::vector<const ClassEntry*> fits = fitting(p.impl()->getType());
            if (!fits.empty()) {
                v = Value::createElementValue<ModelElement>(p, fits[input.ConsumeIntegralInRange<std::size_t>(0, fits.size() - 1)]->create(script.model));
            }
        } else {
            v = anyValue(p, false, input);
        }
        if (!v.getType()) {
            continue;
        }
        const Tag& tag = input.ConsumeBool() ? Tag::PUBLIC_ACCESS : Tag::IN_MEMORY_ONLY;
        // A value its setter takes for the one held (0.0 for -0.0) changes nothing and is let
        // through; any other is refused.
        const bool wasRefused = refused([&] { element.getImpl()->setPropertyValue(p, v, tag); });
        FUZZ_REQUIRE(wasRefused || !p.impl()->isComposite());
        if (p.impl()->isComposite()) {
            FUZZ_REQUIRE(!v.getValue<ModelElement>().getImpl()->basicContainer());
        }
        FUZZ_REQUIRE(describe(element, true) == before);
    }
    FUZZ_REQUIRE(!script.model.getImpl()->inTransaction());
}

void step(Script& script, FuzzedDataProvider& input)
{
    const std::vector<Node*> live = script.live();
    Node* node = live[input.ConsumeIntegralInRange<std::size_t>(0, live.size() - 1)];
    const std::vector<meta::Property>& properties = propertiesOfClass(*node->entry);
    const int op = input.ConsumeIntegralInRange<int>(0, 11);
    if (fuzzTracing()) {
        std::fprintf(stderr, "op %d on %s (%zu builders)\n", op, node->entry->name.c_str(), live.size());
    }
    // Steps 0 and 1 give an attribute, 2 and 3 a child builder.
    std::vector<meta::Property> wanted;
    for (const meta::Property& p : properties) {
        if (isAttribute(p) == (op <= 1)) {
            wanted.push_back(p);
        }
    }
    if (op <= 3) {
        if (wanted.empty()) {
            return;
        }
        const meta::Property& p = wanted[input.ConsumeIntegralInRange<std::size_t>(0, wanted.size() - 1)];
        const std::uint64_t index = p.impl()->getIndex();
        if (isAttribute(p)) {
            const bool foreign = input.ConsumeIntegralInRange<int>(0, 5) == 0;
            const Value v = anyValue(p, foreign, input);
            if (!v.getType()) {
                return;
            }
            const std::string picture = pictureOf(v);
            if (!refused([&] { node->builder->setOrAdd(p, v); })) {
                if (!p.impl()->isMany()) {
                    node->singles[index] = picture;
                } else {
                    node->values[index].push_back(picture);
                }
            }
            return;
        }
        // A child builder: a free one not above this builder, or a new one of any class. Half
        // the new fitting ones are of classes that hold children themselves, so trees grow.
        std::vector<const ClassEntry*> fits = fitting(p.impl()->getType());
        std::vector<const ClassEntry*> holders;
        std::copy_if(fits.begin(), fits.end(), std::back_inserter(holders), [](const ClassEntry* c) { return holdsChildren(*c); });
        if (!holders.empty() && input.ConsumeBool()) {
            fits = holders;
        }
        Node* child = nullptr;
        std::vector<Node*> candidates;
        for (Node* n : script.free()) {
            if (!Script::isWithin(node, n)) {
                candidates.push_back(n);
            }
        }
        if (!candidates.empty() && input.ConsumeBool()) {
            child = candidates[input.ConsumeIntegralInRange<std::size_t>(0, candidates.size() - 1)];
        } else if (!fits.empty() && input.ConsumeIntegralInRange<int>(0, 3) != 0) {
            child = script.make(*fits[input.ConsumeIntegralInRange<std::size_t>(0, fits.size() - 1)], anyHome(input));
        } else {
            child = script.make(concreteClasses()[input.ConsumeIntegralInRange<std::size_t>(0, concreteClasses().size() - 1)]);
        }
        const bool fitsHere = child->entry->metaClass->impl()->isKindOf(p.impl()->getType());
        Builder* const raw = child->owned.get();
        if (refused([&] { node->builder->setOrAdd(p, child->owned); })) {
            FUZZ_REQUIRE(child->owned.get() == raw); // a refused builder stays the caller's
            FUZZ_REQUIRE(!fitsHere);
            return;
        }
        FUZZ_REQUIRE(fitsHere && !child->owned);
        std::vector<Node*>& held = node->children[index];
        if (!p.impl()->isMany() && !held.empty()) {
            script.bury(held.back()); // the builder given before goes
            held.clear();
        }
        held.push_back(child);
        child->parent = node;
        return;
    }
    switch (op) {
    case 4: {
        // No child builder at all, and a property of another class.
        std::unique_ptr<Builder> none;
        for (const meta::Property& p : properties) {
            if (!isAttribute(p)) {
                FUZZ_REQUIRE(refused([&] { node->builder->setOrAdd(p, none); }));
                break;
            }
        }
        const ClassEntry& other = concreteClasses()[input.ConsumeIntegralInRange<std::size_t>(0, concreteClasses().size() - 1)];
        const std::vector<meta::Property>& foreign = propertiesOfClass(other);
        if (foreign.empty()) {
            return;
        }
        const meta::Property& p = foreign[input.ConsumeIntegralInRange<std::size_t>(0, foreign.size() - 1)];
        bool own = false;
        for (const meta::Property& q : properties) {
            own = own || q == p;
        }
        if (own || !isAttribute(p)) {
            return;
        }
        const Value v = anyValue(p, false, input);
        if (v.getType()) {
            FUZZ_REQUIRE(refused([&] { node->builder->setOrAdd(p, v); }));
        }
        return;
    }
    case 5:
    case 6:
        create(script, input);
        return;
    case 7: {
        // A builder dropped unused, or a new free one.
        const std::vector<Node*> free = script.free();
        if (free.size() > 1 && input.ConsumeBool()) {
            script.drop(free[input.ConsumeIntegralInRange<std::size_t>(0, free.size() - 1)]);
        } else {
            script.make(concreteClasses()[input.ConsumeIntegralInRange<std::size_t>(0, concreteClasses().size() - 1)],
                        anyHome(input));
        }
        return;
    }
    case 10:
        loaderWrite(script, input);
        return;
    case 11:
        writeDestroyed(script, input);
        return;
    default:
        create(script, input);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MetaPackageCv_zodoviro_info::getInstance();
    FuzzedDataProvider input(data, size);
    Script script;
    script.madeElsewhere.push_back(concreteClasses()[input.ConsumeIntegralInRange<std::size_t>(0, concreteClasses().size() - 1)].create(script.elsewhere));
    script.make(concreteClasses()[input.ConsumeIntegralInRange<std::size_t>(0, concreteClasses().size() - 1)]);
    for (int steps = 0; steps < 64 && input.remaining_bytes() > 0 && !script.live().empty(); ++steps) {
        step(script, input);
    }
    return 0;
}
