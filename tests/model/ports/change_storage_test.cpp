// Change storage per property kind, and rollback of abandoned transactions restoring every
// property of every port class exactly.
#include "port_fixture.hpp"

#include "ky/ky_array.hpp"
#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace ports_test {
namespace {

using Storage = ModelElement::Impl::Storage;

std::unique_ptr<Storage> storageOf(const ModelElement& e) { return std::unique_ptr<Storage>(e.getImpl()->createStorage()); }

// Saves property `i` of `e` into `s` as the framework does before a change.
void save(const ModelElement& e, Storage& s, unsigned long i)
{
    s.setChanged(i);
    e.getImpl()->copyValue(&s, i);
}

// Whether property `i`, saved as it is now, still counts as changed after revertUnchanged.
bool keepsBitWhenSavedAsIs(const ModelElement& e, unsigned long i)
{
    auto s = storageOf(e);
    save(e, *s, i);
    s->revertUnchanged(e.getImpl());
    return s->isChanged(i);
}

TEST(ChangeStorage, ANewStorageHoldsZeroValuesNotInitialOnes)
{
    Model model = Model::create();
    AUTOSAROutportInfo out = AUTOSAROutportInfo::create(model);
    auto s = storageOf(out);
    s->setChanged(4);
    EXPECT_EQ(s->getOldValue(pkg().prop_AUTOSAROutportInfo_InvalidatedElementIndex, Tag::PUBLIC_ACCESS).getValue<int>(), 0);
    // A clear bit goes to the framework's answer, not the field.
    EXPECT_FALSE(s->getOldValue(pkg().prop_AUTOSAROutportInfo_CanBeInvalidated, Tag::PUBLIC_ACCESS).hasCell());
}

// The storages of the AUTOSAR port classes: each level's own old values, of the property's
// type, on top of its base level's storage.
using PortStorage = AUTOSARPortInfo::Impl::Storage;
using InportStorage = AUTOSARInportInfo::Impl::Storage;
using OutportStorage = AUTOSAROutportInfo::Impl::Storage;
static_assert(std::is_base_of_v<Storage, PortStorage>);
static_assert(std::is_base_of_v<PortStorage, InportStorage> && std::is_base_of_v<PortStorage, OutportStorage>);
static_assert(std::is_same_v<decltype(PortStorage::m_portName), std::u16string>);
static_assert(std::is_same_v<decltype(PortStorage::m_elementName), std::u16string>);
static_assert(std::is_same_v<decltype(InportStorage::m_isErrorStatus), bool>);
static_assert(std::is_same_v<decltype(OutportStorage::m_canBeInvalidated), bool>);
static_assert(std::is_same_v<decltype(OutportStorage::m_invalidatedElementIndex), std::int32_t>);

const char* placeOf(const void* field) { return static_cast<const char*>(field); }

// Every field of a new storage holds its type's zero value, also where the class's initial
// value differs (the outport's element index starts at 1) and where the element holds another
// value; the fields come in the order of the properties; and copyValue of each index fills its
// own field and no other.
TEST(ChangeStorage, TheAutosarStoragesHaveAnOldValueFieldPerOwnPropertyAndTheBitsOfTheirClass)
{
    Model model = Model::create();
    AUTOSARInportInfo in = AUTOSARInportInfo::create(model);
    in.setPortName(u"in");
    in.setElementName(u"element");
    in.setIsErrorStatus(true);
    AUTOSAROutportInfo out = AUTOSAROutportInfo::create(model);
    out.setPortName(u"out");
    out.setCanBeInvalidated(true);
    ASSERT_EQ(out.getInvalidatedElementIndex(), 1);
    AUTOSARPortInfo port = AUTOSARPortInfo::create(model);
    port.setPortName(u"port");

    auto portStorage = storageOf(port);
    auto inStorage = storageOf(in);
    auto outStorage = storageOf(out);
    EXPECT_EQ(portStorage->bitCount(), 3u);
    EXPECT_EQ(inStorage->bitCount(), 4u);
    EXPECT_EQ(outStorage->bitCount(), 5u);
    auto& p = dynamic_cast<PortStorage&>(*portStorage);
    auto& i = dynamic_cast<InportStorage&>(*inStorage);
    auto& o = dynamic_cast<OutportStorage&>(*outStorage);
    EXPECT_EQ(p.m_portName, u"");
    EXPECT_EQ(p.m_elementName, u"");
    EXPECT_FALSE(i.m_isErrorStatus);
    EXPECT_FALSE(o.m_canBeInvalidated);
    EXPECT_EQ(o.m_invalidatedElementIndex, 0);
    EXPECT_LT(placeOf(&p.m_portName), placeOf(&p.m_elementName));
    EXPECT_LT(placeOf(&o.m_canBeInvalidated), placeOf(&o.m_invalidatedElementIndex));

    struct Case {
        const char* what;
        const ModelElement& element;
        Storage& storage;
        unsigned long index;
        std::function<bool()> saved; // the field of `index` holds the element's value
        std::function<bool()> others; // every other own field still holds its zero value
    };
    const Case cases[] = {
        {"port name of the base level", port, p, 1, [&] { return p.m_portName == u"port"; },
         [&] { return p.m_elementName.empty(); }},
        {"element name through a derived level", in, i, 2, [&] { return i.m_elementName == u"element"; },
         [&] { return i.m_portName.empty() && !i.m_isErrorStatus; }},
        {"the inport's own flag", in, i, 3, [&] { return i.m_isErrorStatus; }, [&] { return i.m_portName.empty(); }},
        {"the outport's own flag", out, o, 3, [&] { return o.m_canBeInvalidated; },
         [&] { return o.m_invalidatedElementIndex == 0 && o.m_portName.empty(); }},
        {"the outport's index", out, o, 4, [&] { return o.m_invalidatedElementIndex == 1; },
         [&] { return o.m_portName.empty() && o.m_elementName.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.element.getImpl()->copyValue(&c.storage, c.index);
        EXPECT_TRUE(c.saved());
        EXPECT_TRUE(c.others());
    }
}

TEST(ChangeStorage, AttributesCompareAsTheirSetterDoesAndNaNNeverEquals)
{
    Model model = Model::create();
    RootIOPortInformation port = RootIOPortInformation::create(model);
    auto s = storageOf(port);
    save(port, *s, 3);  // compiledSignalLabel, empty
    save(port, *s, 17); // designMin
    port.impl()->setDesignMin(std::nan(""));
    save(port, *s, 17);
    s->setChanged(17);
    port.getImpl()->copyValue(s.get(), 17);
    s->revertUnchanged(port.getImpl());
    EXPECT_FALSE(s->isChanged(3));
    EXPECT_TRUE(s->isChanged(17));
}

// A value list by its saved copy: [] to [] is unchanged, [1] to [1] is not.
TEST(ChangeStorage, AValueListIsUnchangedOnlyWhenNothingWasSavedAndNothingIsHeld)
{
    Model model = Model::create();
    GrCompIOPortMaps maps = GrCompIOPortMaps::create(model);
    EXPECT_FALSE(keepsBitWhenSavedAsIs(maps, 1));
    maps.impl()->getGrAndCompPortsMutable().push_back(1);
    EXPECT_TRUE(keepsBitWhenSavedAsIs(maps, 1));
    // Reading an old value never saved leaves an empty copy, and the bit then stays.
    auto read = storageOf(maps);
    maps.impl()->getGrAndCompPortsMutable().clear();
    save(maps, *read, 1);
    EXPECT_EQ(read->getOldValue(pkg().prop_GrCompIOPortMaps_grAndCompPorts, Tag::PUBLIC_ACCESS).getCell() != nullptr, true);
    read->revertUnchanged(maps.getImpl());
    EXPECT_TRUE(read->isChanged(1));
}

// A child collection: empty to empty and one same child are unchanged; two children never are.
TEST(ChangeStorage, AChildCollectionIsUnchangedWhenEmptyOrHoldingTheSameSingleChild)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    auto& rules = port.impl()->getCvDimsRulesMutable();
    for (int size : {0, 1, 2}) {
        while (rules.size() < static_cast<std::size_t>(size)) {
            rules.push_back(CvDimsRuleTerm::create(model));
        }
        EXPECT_EQ(keepsBitWhenSavedAsIs(port, 55), size == 2) << size;
    }
}

TEST(ChangeStorage, ASingleChildIsUnchangedWhileTheSameObjectIsHeld)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    EXPECT_FALSE(keepsBitWhenSavedAsIs(port, 31));
    auto t = storageOf(port);
    save(port, *t, 31);
    port.impl()->setAutosarInfo(AUTOSARInportInfo::create(model));
    t->revertUnchanged(port.getImpl());
    EXPECT_TRUE(t->isChanged(31));
}

// Every property of every port class changed in one transaction, which is then abandoned.
TEST(Rollback, AnAbandonedTransactionRestoresEveryAttributeOfEveryPortClass)
{
    for (const PortClass& c : portClasses()) {
        Model model = Model::create();
        ModelElement e = c.create(model);
        ModelElement::Impl& impl = *e.getImpl();
        std::vector<Value> before;
        std::vector<meta::Property> attributes;
        for (unsigned long i = 1; i <= c.n; ++i) {
            const meta::Property p = impl.getPropertyByIndex(i);
            if (!p.impl()->isMany() && !p.impl()->isComposite() && typeName(impl, p) != u"KyArray") {
                attributes.push_back(p);
                before.push_back(impl.getPropertyValue(p, Tag::PUBLIC_ACCESS));
            }
        }
        {
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            for (const meta::Property& p : attributes) {
                const std::u16string type = typeName(impl, p);
                const bool optional = p.impl()->getValueFlags() == 0;
                if (type == u"Boolean") {
                    impl.setPropertyValue(p, valueOf<bool>(!(optional ? false : impl.getPropertyValue(p, Tag::PUBLIC_ACCESS).getValue<bool>())), Tag::PUBLIC_ACCESS);
                } else if (type == u"Integer") {
                    impl.setPropertyValue(p, valueOf<int>(41), Tag::PUBLIC_ACCESS);
                } else if (type == u"UnlimitedNatural") {
                    impl.setPropertyValue(p, valueOf<unsigned int>(41u), Tag::PUBLIC_ACCESS);
                } else if (type == u"UInteger64") {
                    impl.setPropertyValue(p, valueOf<unsigned long>(41ul), Tag::PUBLIC_ACCESS);
                } else if (type == u"Real") {
                    impl.setPropertyValue(p, valueOf<double>(4.5), Tag::PUBLIC_ACCESS);
                } else if (type == u"String") {
                    impl.setPropertyValue(p, valueOf<std::u16string>(u"changed"), Tag::PUBLIC_ACCESS);
                } else if (type == u"StdString") {
                    impl.setPropertyValue(p, valueOf<std::string>("changed"), Tag::PUBLIC_ACCESS);
                } else if (const Value current = impl.getPropertyValue(p, Tag::PUBLIC_ACCESS); qf::zero::values::isEnumerationTyped(current)) {
                    const std::int32_t next = qf::zero::values::readLow32(current) == 1 ? 2 : 1;
                    impl.setPropertyValue(p, qf::zero::values::makeEnumeratorValue(current.getType(), next), Tag::PUBLIC_ACCESS);
                    EXPECT_EQ(qf::zero::values::readLow32(impl.getPropertyValue(p, Tag::PUBLIC_ACCESS)), next);
                } else {
                    ADD_FAILURE() << c.name << ": no change written for a property of this type";
                }
            }
        }
        for (std::size_t k = 0; k < attributes.size(); ++k) {
            EXPECT_EQ(impl.getPropertyValue(attributes[k], Tag::PUBLIC_ACCESS), before[k]) << c.name << " property " << k;
        }
    }
}

TEST(Rollback, CollectionsChildrenAndHostArraysComeBackExactly)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    CvDimsRuleTerm kept = CvDimsRuleTerm::create(model);
    port.impl()->getCvDimsRulesMutable().push_back(kept);
    HierCondInfo cond = HierCondInfo::create(model);
    port.impl()->getHierCondInfosMutable().insert(cond);
    port.impl()->getRateInfosMutable().push_back(RateInfo().setPeriod(2.0));
    kyArray_tag* array = kyCreateNumericMatrix(1, 1);
    array->cells = {4.5};
    port.impl()->setResolvedSignalObject(array);
    kyDestroyArray(array);
    const std::int64_t arrays = ky::liveArrays();
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        port.impl()->getCvDimsRulesMutable().push_back(CvDimsRuleTerm::create(model));
        port.impl()->getHierCondInfosMutable().insert(HierCondInfo::create(model));
        port.impl()->getRateInfosMutable().clear();
        port.impl()->setResolvedSignalObject(nullptr);
        port.impl()->setAutosarInfo(AUTOSAROutportInfo::create(model));
        port.impl()->setSigNameToEMVCEMap(SigNameEMVCEInfo::create(model));
    }
    ASSERT_EQ(port.impl()->getCvDimsRules().size(), 1u);
    EXPECT_EQ(port.impl()->getCvDimsRules()[0], kept);
    EXPECT_EQ(port.impl()->getHierCondInfos().getAllValues(), std::vector<ModelElement>{cond});
    ASSERT_EQ(port.impl()->getRateInfos().size(), 1u);
    EXPECT_EQ(port.impl()->getRateInfo().period, 2.0);
    EXPECT_FALSE(port.impl()->hasAutosarInfo());
    EXPECT_FALSE(port.impl()->hasSigNameToEMVCEMap());
    // The array comes back as the storage's copy of the one held before; the freed array's
    // address may be reused, so only its contents say which array it is.
    ASSERT_NE(port.impl()->getResolvedSignalObject(), nullptr);
    EXPECT_EQ(port.impl()->getResolvedSignalObject()->cells, std::vector<double>{4.5});
    EXPECT_EQ(ky::liveArrays(), arrays);
}

} // namespace
} // namespace ports_test
