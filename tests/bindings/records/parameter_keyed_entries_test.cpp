// The keyed entries of the parameter records, one table: argument values and their
// sources, grouped arguments, per-instance parameters and value interfaces. Each is made in
// its owner's map under the name it carries, refused when that name is taken, and moves to
// a new key when script code renames it.
#include "parameter_host_fixture.hpp"

#include "framework/element/builder_operations.hpp"
#include "model/parameters/ArgumentValueMap.hpp"
#include "model/parameters/ArgumentValueSourceMap.hpp"
#include "model/parameters/InterfaceParameterInfo.hpp"
#include "model/parameters/ValueInterfaceInfoMap.hpp"
#include "qf0/collections/reference_collection.hpp"

#include <boost/uuid/uuid_io.hpp>

using namespace parameter_host_test;

namespace {

// One row for each map property that holds keyed entries, and every test below walks all the rows.
// InterfaceParameterInfo owns two such maps and so appears twice. A new keyed map is covered by
// adding a row, as long as the names match what the host class defines.
struct Keyed {
    const char* owner;    // host class of the map's owner
    const char* map;      // the owner's map property
    const char* entry;    // host class of the entries
    const char* key;      // the entry's key property (index 1)
    // Null in the ArgumentValue and ValueInterfaceInfo rows; the rename test then skips its last
    // step.
    const char* other;    // another text property of the entry, never a key
    // Compared in sequence with the class's recorded definition calls, so reordering the names
    // fails the first test.
    std::vector<std::string> properties; // the entry's, in definition order
    // Proxies of the owner's and of the entry's class that nothing resolves.
    std::function<qf::zero::ModelElement(const qf::zero::Model&)> ownerProxy;
    std::function<qf::zero::ModelElement(const qf::zero::Model&)> entryProxy;
};

// Gives a function instead of a proxy because a proxy needs a model, and the table is built
// without one. The class is fixed by the template argument, so rows of different classes share one
// function type.
template <class C>
std::function<qf::zero::ModelElement(const qf::zero::Model&)> proxyOf()
{
    return [](const qf::zero::Model& model) {
        return qf::zero::ModelElement(
            cv::element::createProxy<C>(model, qf::zero::ProxyId{qf::zero::ElementId{u"not loaded", u""}, boost::none}));
    };
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays good across tests.
const std::vector<Keyed>& keyedEntries()
{
    using namespace ZodovIroInfoRepo;
    static const std::vector<Keyed> table = {
        {"ArgumentValueMap", "entries", "ArgumentValue", "name", nullptr, {"name", "value"}, proxyOf<ArgumentValueMap>(),
         proxyOf<ArgumentValue>()},
        {"ArgumentValueSourceMap", "entries", "ArgumentValueSource", "name", "srcPrmName", {"name", "srcPath", "srcPrmName"},
         proxyOf<ArgumentValueSourceMap>(), proxyOf<ArgumentValueSource>()},
        {"InterfaceParameterInfo", "groupedArgumentMap", "GroupedArgument", "parameterName", "groupName", {"parameterName", "groupName"},
         proxyOf<InterfaceParameterInfo>(), proxyOf<GroupedArgument>()},
        {"InterfaceParameterInfo", "autosarPerInstanceParameterInfo", "AutosarPerInstanceParameterInfo", "parameterName", "coderGroup",
         {"parameterName", "coderGroup"}, proxyOf<InterfaceParameterInfo>(), proxyOf<AutosarPerInstanceParameterInfo>()},
        {"ValueInterfaceInfoMap", "entries", "ValueInterfaceInfo", "name", nullptr, {"name", "isValueInterface"},
         proxyOf<ValueInterfaceInfoMap>(), proxyOf<ValueInterfaceInfo>()},
    };
    return table;
}

class KeyedEntries : public ElementHostFixture {
protected:
    // The owner's map, as the element holds it.
    const qf::zero::ReferenceCollection& mapOf(const Keyed& k, const kyArray_tag* owner)
    {
        // The map is reached the way script code reaches it, by reading the property. The native
        // object is asked for as "qf.zero.Map", the class a read returns, although the property is
        // declared "qf.zero.Set".
        const ky::ArrayPtr read = kobj::script::getProperty(owner, k.map);
        return *static_cast<const qf::zero::ReferenceCollection*>(
            omGetArrayElement(read.get(), 0)->getNativeObject(kobj::internal::makeInterned("qf.zero.Map")));
    }
    // Counts the values in the map whatever their names, so an entry left behind by a refused call
    // would show here.
    std::size_t sizeOf(const Keyed& k, const kyArray_tag* owner) { return mapOf(k, owner).getAllValues().size(); }
    // The entry the map holds under `key`; null for none.
    const qf::zero::ModelElement::Impl* entryUnder(const Keyed& k, const kyArray_tag* owner, const std::string& key)
    {
        // Walks the values and compares the name each entry reports to script code, without asking
        // the map to look up a key. After "a" is renamed, no entry reports "a" and the result is
        // null.
        for (const qf::zero::ModelElement& entry : mapOf(k, owner).getAllValues()) {
            const ky::ArrayPtr object(tvi::element_host::announceElement(entry.getImpl(), entry.getImpl()->getMetaClass()));
            // The key is widened one char at a time, which is right for ASCII only. A name such as
            // "cä" would become three units here instead of two, so look up plain letters with
            // this helper.
            if (textOf(kobj::script::getProperty(object.get(), k.key).get()) == std::u16string(key.begin(), key.end())) {
                return entry.getImpl();
            }
        }
        return nullptr;
    }
    // An initialiser with a single field, named after the row's key property: for "k" it is name =
    // "k" in the ArgumentValue row and parameterName = "k" in the GroupedArgument row.
    ky::ArrayPtr named(const Keyed& k, const char* name) { return record(k.key, text(name)); }
};

TEST_F(KeyedEntries, EveryEntryClassIsAPlainRecordOfItsProperties)
{
    for (const Keyed& k : keyedEntries()) {
        // The whole list of definition calls is compared, so an extra property or method fails as
        // surely as a missing one.
        EXPECT_EQ(hostClass(k.entry)->definitionCalls(), definitionOf(k.entry, k.properties)) << k.entry;
        // The map itself: declared a set, shown as the map it is, never assigned.
        ky::ArrayPtr owner = make(k.owner);
        EXPECT_EQ(hostClass(k.owner)->findProperty(k.map)->getDataType()->name, "qf.zero.Set");
        const ky::ArrayPtr read = kobj::script::getProperty(owner.get(), k.map);
        EXPECT_EQ(read->className, "qf.zero.Map") << k.owner;
        // The value written is the very one just read, so the refusal cannot come from a wrong
        // type or a foreign map.
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(owner.get(), k.map, read.get()); }), "Tarvo:class:NoSetAccess");
    }
    // InterfaceParameterInfo is left out because it has more than one property; these three define
    // "entries" and nothing else, so their definition can be stated whole.
    const std::vector<std::pair<std::string, std::string>> maps = {{"ArgumentValueMap", "ArgumentValue"},
                                                                   {"ArgumentValueSourceMap", "ArgumentValueSource"},
                                                                   {"ValueInterfaceInfoMap", "ValueInterfaceInfo"}};
    for (const auto& [map, entry] : maps) {
        EXPECT_EQ(hostClass(map)->definitionCalls(), definitionOf(map, {"entries"}, {"createIntoEntries"}));
        const kobj::COSMethodSignature* signature = hostClass(map)->findMethod("createIntoEntries")->getMethodSignature();
        // The single output names the entry's class in full.
        EXPECT_EQ(signature->outputs(), std::vector<std::string>{full(entry)});
        // The owner comes first, then the initialiser as "any" and the uuid text as "char". The
        // tests below also leave out either of the last two.
        EXPECT_EQ(signature->inputs(), (std::vector<std::string>{full(map), "any", "char"}));
    }
    // Both properties hold text but are declared with different host types, so one cannot stand
    // for the other in the signature.
    EXPECT_EQ(hostClass("ArgumentValueSource")->findProperty("srcPath")->getDataType()->name, "KobjFactoryString scalar");
    EXPECT_EQ(hostClass("ArgumentValueSource")->findProperty("srcPrmName")->getDataType()->name, "char");
}

TEST_F(KeyedEntries, ASecondEntryUnderATakenNameIsRefusedAndLeavesNothingBehind)
{
    for (const Keyed& k : keyedEntries()) {
        SCOPED_TRACE(k.entry);
        ky::ArrayPtr owner = make(k.owner);
        // Without an initialiser every entry has the empty name.
        ky::ArrayPtr unnamed = createInto(k.owner, k.map, owner.get());
        EXPECT_EQ(unnamed->className, full(k.entry));
        // Counted after the first entry exists, so the refused call must add nothing to this
        // number.
        std::size_t before = elementsInModel();
        // A refused entry must not leave a host binding either, since that would refer to an
        // element the model no longer has.
        const std::size_t bindings = kobj::factory::basic::BindingRegistry::size();
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(k.owner, k.map, owner.get()); }), "qf0:messages:UniquenessConstraint");
        EXPECT_EQ(elementsInModel(), before);
        EXPECT_EQ(kobj::factory::basic::BindingRegistry::size(), bindings);
        EXPECT_EQ(sizeOf(k, owner.get()), 1u);

        const ky::ArrayPtr init = named(k, "k");
        // The same initialiser serves both calls, so the two entries would differ in nothing but
        // their identity.
        ky::ArrayPtr first = createInto(k.owner, k.map, owner.get(), {init.get()});
        before = elementsInModel();
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(k.owner, k.map, owner.get(), {init.get()}); }), "qf0:messages:UniquenessConstraint");
        EXPECT_EQ(elementsInModel(), before);
        // The unnamed entry and "k".
        EXPECT_EQ(sizeOf(k, owner.get()), 2u);
        // The name still leads to the first entry: the refused one has not replaced it.
        EXPECT_EQ(entryUnder(k, owner.get(), "k"), elementBehind(first.get()));
        EXPECT_EQ(elementBehind(first.get())->container().getImpl(), elementBehind(owner.get()));
        // Keys differ by case.
        const ky::ArrayPtr upper = named(k, "K");
        ky::ArrayPtr second = createInto(k.owner, k.map, owner.get(), {upper.get()});
        // The unnamed entry, "k" and "K".
        EXPECT_EQ(sizeOf(k, owner.get()), 3u);
    }
}

TEST_F(KeyedEntries, TheInputsAfterTheOwnerGiveIdentityAndInitialValues)
{
    // Goes up once per row, so the five rows use '0' to '4'. As the last character of a uuid it
    // has to stay a hexadecimal digit.
    char digit = '0';
    for (const Keyed& k : keyedEntries()) {
        SCOPED_TRACE(k.entry);
        // Identities of their own for each kind: the entries stay in the model.
        std::string uuid = "0b6a1f7e-3c1d-4e2a-9f00-12345678900";
        std::string otherUuid = "1c7b2f8e-4d2e-4f3b-8a11-23456789000";
        uuid.push_back(digit);
        // Both texts get the same digit, and it moves on only after the second has taken it.
        otherUuid.push_back(digit++);
        const ky::ArrayPtr identity = text(uuid.c_str());
        const ky::ArrayPtr other = text(otherUuid.c_str());
        ky::ArrayPtr owner = make(k.owner);
        // A lone text after the owner is taken as the identity, not as a name, which is why the
        // key checked below is still empty.
        ky::ArrayPtr byIdentity = createInto(k.owner, k.map, owner.get(), {identity.get()});
        EXPECT_EQ(boost::uuids::to_string(elementBehind(byIdentity.get())->getUuid()), uuid);
        EXPECT_EQ(textOf(kobj::script::getProperty(byIdentity.get(), k.key).get()), u"");
        const ky::ArrayPtr init = named(k, "both");
        // With both given, the initialiser comes before the identity.
        ky::ArrayPtr both = createInto(k.owner, k.map, owner.get(), {init.get(), other.get()});
        EXPECT_EQ(boost::uuids::to_string(elementBehind(both.get())->getUuid()), otherUuid);
        EXPECT_EQ(textOf(kobj::script::getProperty(both.get(), k.key).get()), u"both");
        const ky::ArrayPtr fresh = named(k, "fresh");
        ky::ArrayPtr drawn = createInto(k.owner, k.map, owner.get(), {fresh.get()});
        // Without an identity the entry still gets one of its own, so it must not be nil.
        EXPECT_FALSE(elementBehind(drawn.get())->getUuid().is_nil());
        // A uuid text second among three inputs is no initialiser.
        const std::size_t before = elementsInModel();
        // The first text stands where the initialiser belongs. Both uuids are in use by now, yet
        // the error is about the value and not about uniqueness.
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(k.owner, k.map, owner.get(), {other.get(), identity.get()}); }),
                  "qf0:messages:InvalidValue");
        // An identity the model holds already is refused before anything is made.
        const ky::ArrayPtr later = named(k, "later");
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(k.owner, k.map, owner.get(), {later.get(), identity.get()}); }),
                  "qf0:messages:UniquenessConstraint");
        // One count covers both refused calls.
        EXPECT_EQ(elementsInModel(), before);
    }
}

TEST_F(KeyedEntries, RenamingMovesTheEntryAndIsRefusedForATakenName)
{
    for (const Keyed& k : keyedEntries()) {
        SCOPED_TRACE(k.entry);
        ky::ArrayPtr owner = make(k.owner);
        const ky::ArrayPtr initA = named(k, "a");
        const ky::ArrayPtr initB = named(k, "b");
        ky::ArrayPtr a = createInto(k.owner, k.map, owner.get(), {initA.get()});
        ky::ArrayPtr b = createInto(k.owner, k.map, owner.get(), {initB.get()});
        const auto* elementA = elementBehind(a.get());

        const ky::ArrayPtr same = text("a");
        // The name is taken, but by this very entry, so the write is neither refused nor reported
        // as a change.
        EXPECT_EQ(changesOf(elementA, 1, [&] { kobj::script::setProperty(a.get(), k.key, same.get()); }), 0u);
        const ky::ArrayPtr taken = text("b");
        // The collision must leave both entries under their old names; the next two checks would
        // catch a rename that removed "a" before finding "b" taken.
        EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(a.get(), k.key, taken.get()); }), "qf0:messages:UniquenessConstraint");
        EXPECT_EQ(entryUnder(k, owner.get(), "a"), elementA);
        EXPECT_EQ(entryUnder(k, owner.get(), "b"), elementBehind(b.get()));

        // The bytes C3 A4 are UTF-8 for one letter, which script code reads back as the single
        // unit U+00E4.
        const ky::ArrayPtr free = text("c\xc3\xa4");
        EXPECT_EQ(changesOf(elementA, 1, [&] { kobj::script::setProperty(a.get(), k.key, free.get()); }), 1u);
        EXPECT_EQ(textOf(kobj::script::getProperty(a.get(), k.key).get()), u"c\u00e4");
        // The old key no longer finds anything, while the count stays at two: the entry has moved
        // and was not copied.
        EXPECT_EQ(entryUnder(k, owner.get(), "a"), nullptr);
        EXPECT_EQ(sizeOf(k, owner.get()), 2u);
        // Moving to another key must not detach the entry from its owner.
        EXPECT_EQ(elementA->container().getImpl(), elementBehind(owner.get()));

        if (k.other != nullptr) {
            // The other texts are no keys: equal values in two entries are fine.
            const ky::ArrayPtr shared = text("b");
            kobj::script::setProperty(a.get(), k.other, shared.get());
            kobj::script::setProperty(b.get(), k.other, shared.get());
            EXPECT_EQ(textOf(kobj::script::getProperty(a.get(), k.other).get()), u"b");
        }
    }
}

TEST_F(KeyedEntries, FreeStandingEntriesTakeAnyName)
{
    for (const Keyed& k : keyedEntries()) {
        // Made without an owner, so there is no map in which names could collide.
        ky::ArrayPtr first = make(k.entry);
        ky::ArrayPtr second = make(k.entry);
        EXPECT_EQ(textOf(kobj::script::getProperty(first.get(), k.key).get()), u"") << k.entry;
        const ky::ArrayPtr p = text("p");
        kobj::script::setProperty(first.get(), k.key, p.get());
        // The second entry takes the name the first already has; inside one map this would be
        // refused.
        kobj::script::setProperty(second.get(), k.key, p.get());
        EXPECT_EQ(textOf(kobj::script::getProperty(second.get(), k.key).get()), u"p") << k.entry;
        // Giving a name does not put the entry into a container.
        EXPECT_EQ(elementBehind(second.get())->container().getImpl(), nullptr);
    }
}

TEST_F(KeyedEntries, AnOwnerThatIsNoLiveMapIsRefused)
{
    for (const Keyed& k : keyedEntries()) {
        // A live object, but of the entry's class where the owner's is expected.
        ky::ArrayPtr entry = make(k.entry);
        const std::size_t before = elementsInModel();
        // This refusal comes from the host as an invalid handle, unlike the name collisions, which
        // the framework reports.
        EXPECT_EQ(hostErrorOf([&] { (void)createInto(k.owner, k.map, entry.get()); }), "Tarvo:class:InvalidHandle") << k.entry;
        EXPECT_EQ(elementsInModel(), before);
    }
}

TEST_F(KeyedEntries, AProxyOwnerMakesNoEntryAndAProxyEntryKeepsItsName)
{
    for (const Keyed& k : keyedEntries()) {
        SCOPED_TRACE(k.entry);
        // Needed only for its model, in which both proxies are made.
        ky::ArrayPtr some = make(k.entry);
        const qf::zero::Model model = elementBehind(some.get())->getModel();
        const qf::zero::ModelElement owner = k.ownerProxy(model);
        const ky::ArrayPtr ownerObject(tvi::element_host::announceElement(owner.getImpl(), owner.getImpl()->getMetaClass()));
        // Counted once the owner proxy and its object exist, so neither can disturb the
        // comparison.
        const std::size_t before = elementsInModel();
        EXPECT_EQ(frameworkErrorOf([&] { (void)createInto(k.owner, k.map, ownerObject.get()); }), "qf0:messages:CannotModifyProxy");
        // Merely reading the map of a proxy is refused as well, with the same error as creating an
        // entry in it.
        EXPECT_EQ(frameworkErrorOf([&] { (void)kobj::script::getProperty(ownerObject.get(), k.map); }), "qf0:messages:CannotModifyProxy");
        EXPECT_EQ(elementsInModel(), before);

        const qf::zero::ModelElement entry = k.entryProxy(model);
        const ky::ArrayPtr entryObject(tvi::element_host::announceElement(entry.getImpl(), entry.getImpl()->getMetaClass()));
        const ky::ArrayPtr name = text("x");
        // The entry proxy has no owner map here, so the refusal comes from its being a proxy and
        // not from a name collision.
        EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(entryObject.get(), k.key, name.get()); }), "qf0:messages:CannotModifyProxy");
    }
}

} // namespace
