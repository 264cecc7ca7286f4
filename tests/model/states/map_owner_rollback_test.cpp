// Every owner of a keyed collection of these records, as one table: an edit of its entries
// (an entry added, one re-keyed through its key property) that is abandoned, on its own or
// inside a transaction that commits, leaves the entries as they were, each filed under its
// old key and contained by the owner.
#include "state_fixture.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/collections/reference_collection.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

namespace states_test {
namespace {

struct MapOwner {
    std::string name;
    std::function<ModelElement(const Model&)> create;
    const meta::Property* entries;
    const meta::Property* key;
    std::function<std::unique_ptr<ModelElement::Builder>()> entryBuilder;
};

template <class Owner, class Entry>
MapOwner owner(std::string name, const meta::Property& entries, const meta::Property& key)
{
    return {std::move(name), [](const Model& m) { return ModelElement(Owner::create(m)); }, &entries, &key,
            [] { return std::unique_ptr<ModelElement::Builder>(new typename Entry::Builder()); }};
}

std::vector<MapOwner> mapOwners()
{
    return {owner<GlobalDSMRateSpecMap, GlobalDSMRateSpecAssociation>("GlobalDSMRateSpecMap", pkg().prop_GlobalDSMRateSpecMap_entries,
                                                                      pkg().prop_GlobalDSMRateSpecAssociation_dSMName),
            owner<StateWriterInfo, StateAssociation>("StateWriterInfo", pkg().prop_StateWriterInfo_entries,
                                                     pkg().prop_StateAssociation_writerSID),
            owner<VarTsUIDMap, VarTsUIDEntry>("VarTsUIDMap", pkg().prop_VarTsUIDMap_entries, pkg().prop_VarTsUIDEntry_varTsIdx),
            owner<CompiledVariantInfoMap, CompiledVariantInfo>("CompiledVariantInfoMap", pkg().prop_CompiledVariantInfoMap_entries,
                                                               pkg().prop_CompiledVariantInfo_modelBlockPath),
            owner<FMUBlockInfo, FMUBlockAssociation>("FMUBlockInfo", pkg().prop_FMUBlockInfo_entries, pkg().prop_FMUBlockAssociation_fullPath),
            owner<ZodovIroInfoRoot, StructTypeBusTypeElem>("RootStructTypeBusTypeMap", pkg().prop_ZodovIroInfoRoot_structTypeBusTypeMap,
                                                           pkg().prop_StructTypeBusTypeElem_structType),
            owner<ZodovIroInfoRoot, UnionTsContainedTsElem>("RootUnionTsContainedTs", pkg().prop_ZodovIroInfoRoot_unionTsContainedTs,
                                                            pkg().prop_UnionTsContainedTsElem_unionTs)};
}

// Key number `k` as a value of the key property's own type.
Value keyValue(const meta::Property& key, int k)
{
    const std::u16string type = key.impl()->getType().impl()->getName();
    if (type == u"Integer") {
        return valueOf<int>(k);
    }
    if (type == u"StdString") {
        return valueOf<std::string>("k" + std::to_string(k));
    }
    const std::string text = "k" + std::to_string(k);
    return valueOf<std::u16string>(std::u16string(text.begin(), text.end()));
}

class EveryMapOwner : public ::testing::TestWithParam<MapOwner> {
protected:
    Model model = Model::create();
    ModelElement holder = GetParam().create(model);

    qf::zero::ReferenceCollection& entries()
    {
        const Value live = holder.getImpl()->getPropertyValue(*GetParam().entries, Tag::IN_MEMORY_ONLY);
        return static_cast<qf::zero::ReferenceCollection&>(*static_cast<qf::zero::AbstractOwnedCollection*>(live.getCell()));
    }

    // An entry under key `k`, filed in the owner's collection.
    ModelElement entry(int k)
    {
        std::unique_ptr<ModelElement::Builder> builder = GetParam().entryBuilder();
        builder->setOrAdd(*GetParam().key, keyValue(*GetParam().key, k));
        builder->setModel(model);
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        ModelElement made = builder->create(boost::uuids::nil_uuid());
        entries().getGenericInterface()->genericAdd(made);
        t.commit();
        return made;
    }

    void rekey(const ModelElement& e, int k) { e.getImpl()->setPropertyValue(*GetParam().key, keyValue(*GetParam().key, k), Tag::PUBLIC_ACCESS); }

    // The entry is the only one, filed under its key `k`, and contained by the owner.
    void expectSoleEntryUnder(const ModelElement& e, int k)
    {
        EXPECT_EQ(entries().getAllValuesAndProxies(), std::vector<ModelElement>{e});
        EXPECT_EQ(e.getImpl()->getPropertyValue(*GetParam().key, Tag::PUBLIC_ACCESS), keyValue(*GetParam().key, k));
        EXPECT_TRUE(entries().getGenericInterface()->genericContains(e));
        EXPECT_EQ(e.getImpl()->container(), holder);
        EXPECT_EQ(e.getImpl()->containmentFeature(), *GetParam().entries);
    }
};

TEST_P(EveryMapOwner, AnAbandonedEditLeavesTheEntriesAsTheyWere)
{
    const ModelElement first = entry(1);
    const std::size_t elements = model.getImpl()->elementCount();
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        entry(2);
        rekey(first, 3);
        EXPECT_TRUE(entries().getGenericInterface()->genericContains(first));
    }
    expectSoleEntryUnder(first, 1);
    EXPECT_EQ(model.getImpl()->elementCount(), elements);
}

TEST_P(EveryMapOwner, ARekeyAbandonedInsideACommittedTransactionLeavesTheEntryUnderItsOldKey)
{
    const ModelElement first = entry(1);
    qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
    rekey(first, 2);
    {
        qf::zero::Transaction inner = model.getImpl()->beginTransaction(false);
        rekey(first, 3);
    }
    outer.commit();
    expectSoleEntryUnder(first, 2);
}

// The re-key saves the entries again in a transaction of its own; a later abandoned one must
// put back what the collection held when it began (nothing), not what that save held.
TEST_P(EveryMapOwner, AnEntryReKeyedAndTakenOutStaysOutWhenALaterInnerEditIsAbandoned)
{
    const ModelElement first = entry(1), second = entry(2);
    qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
    entries().getGenericInterface()->genericRemove(second);
    rekey(first, 3);
    entries().getGenericInterface()->genericClear();
    {
        qf::zero::Transaction inner = model.getImpl()->beginTransaction(false);
        entry(4);
    }
    outer.commit();
    EXPECT_TRUE(entries().getAllValuesAndProxies().empty());
    EXPECT_FALSE(first.getImpl()->container());
}

INSTANTIATE_TEST_SUITE_P(MapOwners, EveryMapOwner, ::testing::ValuesIn(mapOwners()),
                         [](const ::testing::TestParamInfo<MapOwner>& row) { return row.param.name; });

} // namespace
} // namespace states_test
