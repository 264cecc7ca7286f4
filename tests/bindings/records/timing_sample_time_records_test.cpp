// The host classes of the sample-time records: graph edges over unsigned 64-bit node
// indices, the map of variable sample times keyed by index, and the pairs of union and
// contained sample times, whose keys may repeat.
#include "element_host_fixture.hpp"

#include "model/root/ZodovIroInfoRoot.hpp"
#include "model/states/SampleTimeGraphEdge.hpp"
#include "model/states/UnionTsContainedTsElem.hpp"
#include "model/states/VarTsUIDEntry.hpp"
#include "model/states/VarTsUIDMap.hpp"

#include <boost/optional/optional_io.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace host_test;

namespace {

using SampleTimeRecordsHost = ElementHostFixture;

// The value passes through a double, so only numbers a double can hold arrive unchanged. From 2^63
// up to 2^64 those are 2^11 apart. Indices that need each bit go through kyCreateUint64Scalar
// instead.
ky::ArrayPtr uint64Scalar(double value) { return ky::ArrayPtr(kyCreateNumericScalar(ky::UINT64_CLASS, 0, value)); }

// The index is created as an int32 scalar, the declared type of both fields it is used for,
// varTsIdx and unionTs. The new array passes to the initialiser as a raw pointer.
ky::ArrayPtr withIndex(const char* field, int value) { return initialiser(field, kyCreateNumericScalar(ky::INT32_CLASS, 0, value)); }

// The definitions are compared whole and in order, then the type of each property is looked up by
// name.
TEST_F(SampleTimeRecordsHost, EachClassDefinesItsPropertiesInIndexOrder)
{
    EXPECT_EQ(hostClass("SampleTimeGraphEdge")->definitionCalls(), definitionOf("SampleTimeGraphEdge", {"srcNodeIdx", "dstNodeIdx"}));
    EXPECT_EQ(hostClass("VarTsUIDMap")->definitionCalls(), definitionOf("VarTsUIDMap", {"entries"}, {"createIntoEntries"}));
    EXPECT_EQ(hostClass("VarTsUIDEntry")->definitionCalls(), definitionOf("VarTsUIDEntry", {"varTsIdx", "varTsUID"}));
    EXPECT_EQ(hostClass("UnionTsContainedTsElem")->definitionCalls(), definitionOf("UnionTsContainedTsElem", {"unionTs", "containedTs"}));
    struct Case {
        const char* cls;
        const char* property;
        const char* type;
    };
    // Only the node indices are unsigned 64-bit. The sample-time indices are int32 scalars and may
    // be negative, as a later test does with -5.
    for (const Case& c : {Case{"SampleTimeGraphEdge", "srcNodeIdx", "uint64 scalar"}, Case{"SampleTimeGraphEdge", "dstNodeIdx", "uint64 scalar"},
                          Case{"VarTsUIDMap", "entries", "qf.zero.Set"}, Case{"VarTsUIDEntry", "varTsIdx", "int32 scalar"},
                          Case{"VarTsUIDEntry", "varTsUID", "KobjFactoryString scalar"},
                          Case{"UnionTsContainedTsElem", "unionTs", "int32 scalar"},
                          Case{"UnionTsContainedTsElem", "containedTs", "int32 scalar"}}) {
        EXPECT_EQ(hostClass(c.cls)->findProperty(c.property)->getDataType()->name, c.type) << c.cls << "." << c.property;
    }
}

// Both indices lie above the range of a signed 64-bit integer, so a conversion through one
// anywhere on the way would show. Values that are no index at all follow.
TEST_F(SampleTimeRecordsHost, NodeIndicesHoldUnsignedValuesAboveTwoToTheSixtyThree)
{
    ky::ArrayPtr edge = make("SampleTimeGraphEdge");
    const auto* element = elementBehind<ZodovIroInfoRepo::SampleTimeGraphEdge>(edge.get());
    // Values a host array holds exactly: 2^63 + 2^11 and the largest below 2^64.
    const double aboveHalf = std::ldexp(1.0, 63) + std::ldexp(1.0, 11);
    // One step of 2^11 below 2^64 is the last double under the limit, because 2^64 - 1 itself
    // would round up to 2^64.
    const double largest = std::ldexp(1.0, 64) - std::ldexp(1.0, 11);
    const ky::ArrayPtr src = uint64Scalar(aboveHalf);
    const ky::ArrayPtr dst = uint64Scalar(largest);
    kobj::script::setProperty(edge.get(), "srcNodeIdx", src.get());
    kobj::script::setProperty(edge.get(), "dstNodeIdx", dst.get());
    // 2^63 is 9223372036854775808, and adding 2048 gives this number. The literal is written out
    // so that the check does not repeat the arithmetic of the input.
    EXPECT_EQ(element->getSrcNodeIdx(), 9223372036854777856ul);
    EXPECT_EQ(element->getDstNodeIdx(), 18446744073709549568ul);
    const ky::ArrayPtr read = kobj::script::getProperty(edge.get(), "dstNodeIdx");
    // The class is checked as well as the number, since a double array could hold this value too
    // and numberOf would not tell them apart.
    EXPECT_EQ(read->classId, ky::UINT64_CLASS);
    EXPECT_EQ(numberOf(read.get()), largest);
    EXPECT_EQ(numberOf(kobj::script::getProperty(edge.get(), "srcNodeIdx").get()), aboveHalf);

    // What no unsigned 64-bit index is leaves the stored one alone.
    const ky::ArrayPtr negative = doubleScalar(-1);
    // 2^64 is the smallest whole number too large for the type, whose maximum is 2^64 - 1.
    const ky::ArrayPtr tooLarge = doubleScalar(std::ldexp(1.0, 64));
    const ky::ArrayPtr fraction = doubleScalar(2.5);
    // The inputs cover the three ways to miss the type: below its range, above its range and not
    // whole. Each must be refused, not wrapped or cut, so 2.5 may not become 2.
    for (const kyArray_tag* bad : {negative.get(), tooLarge.get(), fraction.get()}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(edge.get(), "srcNodeIdx", bad); }), "Tarvo:class:InvalidPropertyValue");
    }
    // The three refusals are followed by one look at the element, which still holds the first
    // index.
    EXPECT_EQ(element->getSrcNodeIdx(), 9223372036854777856ul);
}

// Integers with their lowest bit set are sent in both directions, so a detour through a double at
// any point would change them.
TEST_F(SampleTimeRecordsHost, NodeIndicesTravelExactlyWhereADoubleWouldRoundThem)
{
    ky::ArrayPtr edge = make("SampleTimeGraphEdge");
    const auto* element = elementBehind<ZodovIroInfoRepo::SampleTimeGraphEdge>(edge.get());
    // The three values are 2^63 + 1, 2^64 - 1 and 2^53 + 1. As doubles they would become 2^63,
    // 2^64 and 2^53, and the second of these no longer fits the type.
    for (const std::uint64_t index : {std::uint64_t{9223372036854775809u}, std::uint64_t{18446744073709551615u}, std::uint64_t{9007199254740993u}}) {
        const ky::ArrayPtr value(kyCreateUint64Scalar(index));
        kobj::script::setProperty(edge.get(), "srcNodeIdx", value.get());
        EXPECT_EQ(element->getSrcNodeIdx(), index);
        const ky::ArrayPtr read = kobj::script::getProperty(edge.get(), "srcNodeIdx");
        // The element is read as an integer. A comparison of doubles would round both sides and
        // hide a lost low bit.
        EXPECT_EQ(kyGetUint64(read.get(), 0), index);
    }
    // So do the root's uint64 scalars.
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    // This is 2^64 - 1, the largest value the type can hold.
    const ky::ArrayPtr odd(kyCreateUint64Scalar(18446744073709551615u));
    kobj::script::setProperty(root.get(), "numSigs", odd.get());
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::ZodovIroInfoRoot>(root.get())->getNumSigs(), 18446744073709551615u);
    EXPECT_EQ(kyGetUint64(kobj::script::getProperty(root.get(), "numSigs").get(), 0), 18446744073709551615u);
    const ky::ArrayPtr groups(kyCreateUint64Scalar(9223372036854775809u));
    kobj::script::setProperty(root.get(), "numPortlessCorvelFunctionPortGroups", groups.get());
    // This getter returns an optional, so the expected value is wrapped in one. An unset optional
    // would not compare equal to it.
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::ZodovIroInfoRoot>(root.get())->getNumPortlessCorvelFunctionPortGroups(),
              boost::optional<unsigned long>(9223372036854775809u));
    EXPECT_EQ(kyGetUint64(kobj::script::getProperty(root.get(), "numPortlessCorvelFunctionPortGroups").get(), 0), 9223372036854775809u);
}

// The edges are created without an initialiser, so both have the same default indices and yet both
// are kept: the list has no key that could clash.
TEST_F(SampleTimeRecordsHost, TheRootListsEdgesInTheOrderTheyAreMade)
{
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    ky::ArrayPtr first = createInto("ZodovIroInfoRoot", "allEdges", root.get());
    ky::ArrayPtr second = createInto("ZodovIroInfoRoot", "allEdges", root.get());
    EXPECT_EQ(first->className, full("SampleTimeGraphEdge"));
    const std::vector<qf::zero::ModelElement> edges = elementBehind<ZodovIroInfoRepo::ZodovIroInfoRoot>(root.get())->getAllEdges().getAllValues();
    // Asserted, because the next line reads the second place.
    ASSERT_EQ(edges.size(), 2u);
    // With two edges in the list and the second one in the last place, the creation order is
    // settled.
    EXPECT_EQ(edges[1].getImpl(), elementBehind(second.get()));
}

// The entries are created under keys 1 and 2. The second is then moved, first onto the taken key 1
// and then onto the free key -5.
TEST_F(SampleTimeRecordsHost, VariableSampleTimesAreKeyedByIndexAndAKeyIsTakenOnce)
{
    ky::ArrayPtr map = make("VarTsUIDMap");
    const ky::ArrayPtr entries = kobj::script::getProperty(map.get(), "entries");
    EXPECT_EQ(entries->className, "qf.zero.Map");
    // The array from the first read is still held, so the same handle has to come back.
    EXPECT_EQ(kobj::script::getProperty(map.get(), "entries")->objects.at(0), entries->objects.at(0));

    const ky::ArrayPtr one = withIndex("varTsIdx", 1);
    const ky::ArrayPtr two = withIndex("varTsIdx", 2);
    ky::ArrayPtr first = createInto("VarTsUIDMap", "entries", map.get(), {one.get()});
    ky::ArrayPtr second = createInto("VarTsUIDMap", "entries", map.get(), {two.get()});
    EXPECT_EQ(first->className, full("VarTsUIDEntry"));
    // The brackets on this map take a key and not a position: held[2] is the entry whose index is
    // 2, even though there are just two entries.
    const auto& held = elementBehind<ZodovIroInfoRepo::VarTsUIDMap>(map.get())->getEntries();

    const ky::ArrayPtr taken = int32Scalar(1);
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(second.get(), "varTsIdx", taken.get()); }), "qf0:messages:UniquenessConstraint");
    // After the refusal both entries must show their old keys, and the lookup by 2 must still find
    // the second one.
    EXPECT_EQ(numberOf(kobj::script::getProperty(second.get(), "varTsIdx").get()), 2);
    EXPECT_EQ(numberOf(kobj::script::getProperty(first.get(), "varTsIdx").get()), 1);
    EXPECT_EQ(held[2].getImpl(), elementBehind(second.get()));

    // A negative index is an ordinary key for the map, with no range check in the way.
    const ky::ArrayPtr free = int32Scalar(-5);
    kobj::script::setProperty(second.get(), "varTsIdx", free.get());
    // The old key is released by the move, so looking it up gives an empty element.
    EXPECT_FALSE(held[2]);
    EXPECT_EQ(held[-5].getImpl(), elementBehind(second.get()));

    // A constructed entry belongs to no map until one takes it.
    ky::ArrayPtr loose = make("VarTsUIDEntry");
    EXPECT_FALSE(elementBehind(loose.get())->container());
    // The value 1 was refused a moment ago inside the map. Here it is accepted, since uniqueness
    // is a rule of the map and not of the entry.
    kobj::script::setProperty(loose.get(), "varTsIdx", taken.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(loose.get(), "varTsIdx").get()), 1);
}

TEST_F(SampleTimeRecordsHost, AnIdentifierBeyondTheBasicPlaneReadsBackUnchanged)
{
    ky::ArrayPtr entry = make("VarTsUIDEntry");
    // Two letters and two characters beyond the basic plane make 2 + 2 * 2 = 6 UTF-16 code units,
    // the size checked below.
    const std::u16string uid = u"ts\U00010348\U0001F680";
    const ky::ArrayPtr value(kyCreateString_UTF16(uid.c_str()));
    kobj::script::setProperty(entry.get(), "varTsUID", value.get());
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::VarTsUIDEntry>(entry.get())->getVarTsUID(), uid);
    // The size counts code units and not characters, of which there are four.
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::VarTsUIDEntry>(entry.get())->getVarTsUID().size(), 6u);
    EXPECT_EQ(textOf(kobj::script::getProperty(entry.get(), "varTsUID").get()), uid);
}

// Unlike the map of variable sample times, this collection accepts equal keys. The pairs start
// with the keys 3, 3 and 4, and the third is then moved onto 3 as well.
TEST_F(SampleTimeRecordsHost, UnionSampleTimesMayShareAKeyAndMoveOntoAnother)
{
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    const ky::ArrayPtr three = withIndex("unionTs", 3);
    const ky::ArrayPtr four = withIndex("unionTs", 4);
    ky::ArrayPtr first = createInto("ZodovIroInfoRoot", "unionTsContainedTs", root.get(), {three.get()});
    // The same initialiser is used a second time, so a creation reads it without using it up.
    ky::ArrayPtr second = createInto("ZodovIroInfoRoot", "unionTsContainedTs", root.get(), {three.get()});
    ky::ArrayPtr third = createInto("ZodovIroInfoRoot", "unionTsContainedTs", root.get(), {four.get()});
    const auto* rootElement = elementBehind<ZodovIroInfoRepo::ZodovIroInfoRoot>(root.get());
    EXPECT_EQ(rootElement->getUnionTsContainedTs().getAllValues().size(), 3u);

    const ky::ArrayPtr shared = int32Scalar(3);
    // In a map with unique keys this write would be refused. Here it succeeds, and three pairs
    // share the key 3.
    kobj::script::setProperty(third.get(), "unionTs", shared.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(third.get(), "unionTs").get()), 3);
    const ky::ArrayPtr contained = int32Scalar(9);
    kobj::script::setProperty(third.get(), "containedTs", contained.get());
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::UnionTsContainedTsElem>(third.get())->getContainedTs(), 9);
    // The list holds pointers because an initialiser list copies its elements, and an owning array
    // pointer is not to be copied.
    for (const ky::ArrayPtr* pair : {&first, &second, &third}) {
        EXPECT_EQ(elementBehind(pair->get())->container().getImpl(), rootElement);
    }
    // The change of key moved the pair without dropping or doubling it, so the number is still
    // three.
    EXPECT_EQ(rootElement->getUnionTsContainedTs().getAllValues().size(), 3u);
}

} // namespace
