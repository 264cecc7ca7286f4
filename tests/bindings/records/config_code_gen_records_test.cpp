// The host classes of the code-generation fact and of the models a referenced model
// references in turn: 8-bit texts that reach script code as character arrays.
#include "element_host_fixture.hpp"

#include "model/misc/ChildZodovIroInfo.hpp"
#include "model/misc/CodeGenInformation.hpp"
#include "qf0/observe/recorder.hpp"

#include <string>
#include <vector>

using namespace host_test;

namespace {

using CodeGenRecordsHost = ElementHostFixture;
using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;

// A character array as script code may build it, NULs included.
ky::ArrayPtr chars(const std::u16string& value)
{
    // The array starts out empty and gets its text as a counted string, so a NUL inside value is
    // kept. The dimensions must be set along with it, one row by the number of UTF-16 units,
    // because replacing the text does not change them.
    ky::ArrayPtr array(kyCreateString_UTF16(u""));
    array->text = value;
    array->dims = {1, value.size()};
    return array;
}

TEST_F(CodeGenRecordsHost, DefinesItsTextsAndFlagsInIndexOrderWithoutCreateInto)
{
    // The whole list of definition calls is compared, so an added, missing or reordered member
    // fails the test; leaving out definitionOf's third argument states that no createInto method
    // is expected.
    EXPECT_EQ(hostClass("CodeGenInformation")->definitionCalls(), definitionOf("CodeGenInformation", {"DWorkTypeName"}));
    EXPECT_EQ(hostClass("ChildZodovIroInfo")->definitionCalls(),
              definitionOf("ChildZodovIroInfo", {"isSingleInstance", "hasAccelReference", "modelName", "modelPath"}));
    EXPECT_EQ(hostClass("CodeGenInformation")->findProperty("DWorkTypeName")->getDataType()->name, "char");
    // Property lookup is case-sensitive: the spelling with a small d finds nothing.
    EXPECT_EQ(hostClass("CodeGenInformation")->findProperty("dWorkTypeName"), nullptr);
    EXPECT_EQ(hostClass("ChildZodovIroInfo")->findProperty("modelPath")->getDataType()->name, "char");
    EXPECT_EQ(hostClass("ChildZodovIroInfo")->findProperty("hasAccelReference")->getDataType()->name, "logical scalar");
}

TEST_F(CodeGenRecordsHost, EightBitTextsRoundTripAndStopAtTheFirstNul)
{
    struct Case {
        const char* cls;
        const char* property;
    };
    for (const Case& c : {Case{"ChildZodovIroInfo", "modelName"}, Case{"ChildZodovIroInfo", "modelPath"},
                          Case{"CodeGenInformation", "DWorkTypeName"}}) {
        ky::ArrayPtr object = make(c.cls);
        // A text that was not yet written reads as an empty character array, not as an error.
        EXPECT_EQ(textOf(kobj::script::getProperty(object.get(), c.property).get()), u"") << c.property;
        const ky::ArrayPtr abc = text("abc");
        kobj::script::setProperty(object.get(), c.property, abc.get());
        const ky::ArrayPtr read = kobj::script::getProperty(object.get(), c.property);
        EXPECT_EQ(read->classId, ky::CHAR_CLASS) << c.property;
        EXPECT_EQ(textOf(read.get()), u"abc") << c.property;

        // The explicit length 10 is 3 for top, 1 for the NUL and 6 for hidden. Without it the
        // string would end at the NUL and the cut could not be observed.
        const ky::ArrayPtr withNul = chars(std::u16string(u"top\0hidden", 10));
        kobj::script::setProperty(object.get(), c.property, withNul.get());
        EXPECT_EQ(textOf(kobj::script::getProperty(object.get(), c.property).get()), u"top") << c.property;

        // The last two characters lie above 0xFF, so this round trip fails if the 8-bit text keeps
        // one byte per character.
        const ky::ArrayPtr wide = chars(u"Gr\u00fc\u00dfe/\u6a21\u578b");
        kobj::script::setProperty(object.get(), c.property, wide.get());
        EXPECT_EQ(textOf(kobj::script::getProperty(object.get(), c.property).get()), u"Gr\u00fc\u00dfe/\u6a21\u578b") << c.property;

        const ky::ArrayPtr number = doubleScalar(1);
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), c.property, number.get()); }), "Tarvo:class:InvalidPropertyValue");
    }
    ky::ArrayPtr child = make("ChildZodovIroInfo");
    const ky::ArrayPtr name = text("sub");
    kobj::script::setProperty(child.get(), "modelName", name.get());
    const auto* impl = elementBehind<ZodovIroInfoRepo::ChildZodovIroInfo>(child.get());
    EXPECT_EQ(impl->getModelName(), "sub");
}

TEST_F(CodeGenRecordsHost, TheSameTextAgainOpensNoTransaction)
{
    ky::ArrayPtr info = make("CodeGenInformation");
    const ky::ArrayPtr type = text("DW_T");
    // This first write must come before the recorder exists, otherwise its own transaction would
    // be counted.
    kobj::script::setProperty(info.get(), "DWorkTypeName", type.get());
    ScopedRecorder recorder;
    kobj::script::setProperty(info.get(), "DWorkTypeName", type.get());
    EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u);
    const ky::ArrayPtr other = text("DW_U");
    kobj::script::setProperty(info.get(), "DWorkTypeName", other.get());
    // The recorder has covered both writes, so a count of one belongs to the change from DW_T to
    // DW_U alone.
    EXPECT_EQ(recorder->count(EventKind::TransactionCommitted), 1u);
}

TEST_F(CodeGenRecordsHost, AConstructedRecordHasNoOwnerAndTheDefaults)
{
    ky::ArrayPtr child = make("ChildZodovIroInfo");
    const auto* element = elementBehind(child.get());
    EXPECT_FALSE(element->container());
    EXPECT_EQ(numberOf(kobj::script::getProperty(child.get(), "isSingleInstance").get()), 0);
    const ky::ArrayPtr three = doubleScalar(3);
    // The flag is stored as a truth value: 3 goes in and 1 comes out.
    kobj::script::setProperty(child.get(), "isSingleInstance", three.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(child.get(), "isSingleInstance").get()), 1);

    // The root takes either as its child.
    ky::ArrayPtr root = make("ZodovIroInfoRoot");
    ky::ArrayPtr info = createInto("ZodovIroInfoRoot", "codeGenInfo", root.get());
    EXPECT_EQ(info->className, full("CodeGenInformation"));
    ky::ArrayPtr listed = createInto("ZodovIroInfoRoot", "childZodovIroInfo", root.get());
    // The container is compared by address with the element behind root, which shows that
    // createInto attached the new record to this very owner.
    EXPECT_EQ(elementBehind(listed.get())->container().getImpl(),
              elementBehind(root.get()));
}

} // namespace
