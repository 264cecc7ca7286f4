// The sub-model mapping, FMU block, enumeration and type records from script code, with the
// texts and collections of the variant records: texts travel unchanged in both widths, a
// key written from script code keeps its map consistent, and a collection is handed out
// as the element's own object.
#include "element_host_fixture.hpp"

#include "model/misc/CompiledVariantInfoMap.hpp"
#include "model/misc/FMUBlockInfo.hpp"
#include "model/root/ZodovIroInfoRoot.hpp"
#include "qf0/observe/recorder.hpp"

using namespace host_test;

namespace {

using MiscRecords = ElementHostFixture;
namespace zr = ZodovIroInfoRepo;

struct TextProperty {
    const char* cls;
    const char* name;
    bool narrow; // held as 8-bit text
};

const std::vector<TextProperty>& textProperties()
{
    static const std::vector<TextProperty> all = {
        {"VariantBlockInfo", "blkPath", false},
        {"VariantControlVarInformation", "varName", false},
        {"VCVAndBlkPath", "vcvName", true},
        {"VCVAndBlkPath", "blkPathOrModelName", false},
        {"CompiledVariantInfo", "modelBlockPath", false},
        {"AutosarSubModelMapping", "ModelName", false},
        {"AutosarSubModelMapping", "Parameters", false},
        {"AutosarSubModelMapping", "InternalData", false},
        {"AutosarSubModelMapping", "SwAddrMethods", false},
        {"FMUBlockAssociation", "fullPath", false},
        {"FMUBlockAssociation", "fmuMode", false},
        {"StandaloneEnumInfo", "enumName", false},
        {"StandaloneEnumInfo", "defaultValue", false},
        {"StandaloneEnumInfo", "storageType", false},
        {"FennicAutoEnumInfo", "enumName", true},
        {"FennicAutoEnumInfo", "checksum", true},
        {"FennicAutoEnumInfo", "sidString", true},
        {"FennicAutoEnumInfo", "modelName", true},
        {"StructTypeBusTypeElem", "structType", true},
        {"StructTypeBusTypeElem", "busType", true},
    };
    return all;
}

std::u16string textRead(const kyArray_tag* object, const char* property) { return textOf(kobj::script::getProperty(object, property).get()); }

TEST_F(MiscRecords, EveryTextStartsEmptyAndReadsBackWhatWasWrittenBeyondAscii)
{
    const ky::ArrayPtr written = text("f\xc3\xbcnf \xe2\x82\xac");
    for (const TextProperty& p : textProperties()) {
        ky::ArrayPtr object = make(p.cls);
        EXPECT_EQ(textRead(object.get(), p.name), u"") << p.cls << "." << p.name;
        kobj::script::setProperty(object.get(), p.name, written.get());
        EXPECT_EQ(textRead(object.get(), p.name), u"f\u00fcnf \u20ac") << p.cls << "." << p.name;
    }
}

TEST_F(MiscRecords, AnEightBitTextIsKeptUpToItsFirstNul)
{
    ky::ArrayPtr withNul = text("abXcd");
    withNul->text[2] = u'\0';
    for (const TextProperty& p : textProperties()) {
        if (!p.narrow) {
            continue;
        }
        ky::ArrayPtr object = make(p.cls);
        kobj::script::setProperty(object.get(), p.name, withNul.get());
        EXPECT_EQ(textRead(object.get(), p.name), u"ab") << p.cls << "." << p.name;
    }
}

// The entry filed under `key` in the owner's map, as the map itself answers.
template <class C, auto Map, class K>
const void* filedUnder(const kyArray_tag* owner, const std::string& key)
{
    const C handle = kobj::factory::impl::handleFromHostArray<C>(owner);
    return (handle.*Map)()[K(key.begin(), key.end())].getImpl();
}

struct KeyedMap {
    const char* owner;
    const char* containment;
    const char* entry;
    const char* key;
    const void* (*filed)(const kyArray_tag*, const std::string&);
};

const std::vector<KeyedMap>& keyedMaps()
{
    static const std::vector<KeyedMap> all = {
        {"CompiledVariantInfoMap", "entries", "CompiledVariantInfo", "modelBlockPath",
         &filedUnder<zr::CompiledVariantInfoMap, &zr::CompiledVariantInfoMap::getEntries, std::u16string>},
        {"FMUBlockInfo", "entries", "FMUBlockAssociation", "fullPath", &filedUnder<zr::FMUBlockInfo, &zr::FMUBlockInfo::getEntries, std::u16string>},
        {"ZodovIroInfoRoot", "structTypeBusTypeMap", "StructTypeBusTypeElem", "structType",
         &filedUnder<zr::ZodovIroInfoRoot, &zr::ZodovIroInfoRoot::getStructTypeBusTypeMap, std::string>},
    };
    return all;
}

TEST_F(MiscRecords, AKeyWrittenFromScriptKeepsItsMapConsistent)
{
    for (const KeyedMap& m : keyedMaps()) {
        SCOPED_TRACE(m.entry);
        ky::ArrayPtr owner = make(m.owner);
        const ky::ArrayPtr keyA = text("a");
        const ky::ArrayPtr keyB = text("b");
        const ky::ArrayPtr keyC = text("c");
        // Each new entry sits under the empty key until it is given its own, which frees it.
        ky::ArrayPtr a = createInto(m.owner, m.containment, owner.get());
        kobj::script::setProperty(a.get(), m.key, keyA.get());
        EXPECT_EQ(m.filed(owner.get(), "a"), elementBehind(a.get()));
        EXPECT_EQ(m.filed(owner.get(), ""), nullptr);
        ky::ArrayPtr b = createInto(m.owner, m.containment, owner.get());
        kobj::script::setProperty(b.get(), m.key, keyB.get());

        EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(b.get(), m.key, keyA.get()); }), "qf0:messages:UniquenessConstraint");
        EXPECT_EQ(textRead(b.get(), m.key), u"b");
        EXPECT_EQ(textRead(a.get(), m.key), u"a");
        EXPECT_EQ(m.filed(owner.get(), "a"), elementBehind(a.get()));
        EXPECT_EQ(m.filed(owner.get(), "b"), elementBehind(b.get()));

        kobj::script::setProperty(b.get(), m.key, keyC.get());
        EXPECT_EQ(m.filed(owner.get(), "c"), elementBehind(b.get()));
        EXPECT_EQ(m.filed(owner.get(), "b"), nullptr);

        qf::zero::observe::ScopedRecorder recorder;
        kobj::script::setProperty(b.get(), m.key, keyC.get());
        EXPECT_EQ(recorder->count(qf::zero::observe::EventKind::TransactionBegun), 0u);
    }
}

TEST_F(MiscRecords, AnEntryMadeOnItsOwnLiesInNoMapAndTakesAnyKey)
{
    for (const KeyedMap& m : keyedMaps()) {
        ky::ArrayPtr owner = make(m.owner);
        const ky::ArrayPtr key = text("taken");
        const ky::ArrayPtr init(kyCreateStructMatrix(1, 1, {m.key}));
        kySetField(init.get(), 0, m.key, kyCreateString("taken"));
        ky::ArrayPtr filed = createInto(m.owner, m.containment, owner.get(), {init.get()});
        ky::ArrayPtr loose = make(m.entry);
        kobj::script::setProperty(loose.get(), m.key, key.get());
        EXPECT_EQ(textRead(loose.get(), m.key), u"taken") << m.entry;
        EXPECT_EQ(m.filed(owner.get(), "taken"), elementBehind(filed.get())) << m.entry;
        EXPECT_FALSE(elementBehind(loose.get())->container()) << m.entry;
    }
}

TEST_F(MiscRecords, ACollectionIsTheElementsOwnObjectAndItsFirstReadHoldsTheOwnerOnce)
{
    struct Case {
        const char* cls;
        const char* property;
        const char* hostClass;
    };
    for (const Case& c : {Case{"VariantBlockInfo", "varControls", "qf.zero.PrimitiveSequence"},
                          Case{"StandaloneEnumInfo", "labels", "qf.zero.PrimitiveSequence"},
                          Case{"StandaloneEnumInfo", "values", "qf.zero.PrimitiveSequence"},
                          Case{"CompiledVariantInfoMap", "entries", "qf.zero.Map"}, Case{"FMUBlockInfo", "entries", "qf.zero.Map"}}) {
        ky::ArrayPtr object = make(c.cls);
        const qf::zero::ModelElement::Impl* owner = elementBehind(object.get());
        const std::int32_t references = owner->getRefCount();
        const ky::ArrayPtr first = kobj::script::getProperty(object.get(), c.property);
        EXPECT_EQ(first->className, c.hostClass) << c.cls << "." << c.property;
        EXPECT_EQ(owner->getRefCount(), references + 1) << c.cls << "." << c.property;
        const ky::ArrayPtr second = kobj::script::getProperty(object.get(), c.property);
        EXPECT_EQ(first->objects.at(0), second->objects.at(0)) << c.cls << "." << c.property;
        EXPECT_EQ(owner->getRefCount(), references + 1) << c.cls << "." << c.property;
    }
}

} // namespace
