// The host classes of services and service ports, whose subclasses reach the base's members
// under the base's name; the function container; and the variant function nets, whose keys
// their holders file them by.
#include "element_host_fixture.hpp"

#include "model/functions/CompPortBlockService.hpp"
#include "model/functions/CompService.hpp"
#include "model/functions/CompServicePort.hpp"
#include "model/functions/CorvelFunctions.hpp"
#include "model/functions/VariantCallerNetEMVCE.hpp"

using namespace host_test;

namespace {

using ServiceHostClasses = ElementHostFixture;

// Reads the key from the element behind the host object and not through the host property, so a
// test sees what the port itself holds. The result is a reference, so the port must outlive its
// use; the tests here read one field from it within the same expression.
const ZodovIroInfoRepo::ServicePortKey& keyOf(const kyArray_tag* port)
{
    return elementBehind<ZodovIroInfoRepo::CompServicePort>(port)->getServicePortKey();
}

// Reading the property gives a detached record. A change to it reaches the port once the whole
// record is assigned back, and the second copy, read before any change, shows that two copies do
// not affect each other.
TEST_F(ServiceHostClasses, AServicePortKeyIsReadAsAFreshCopyAndWrittenBackWhole)
{
    ky::ArrayPtr port = make("CompServicePort");
    const ky::ArrayPtr first = kobj::script::getProperty(port.get(), "servicePortKey");
    const ky::ArrayPtr second = kobj::script::getProperty(port.get(), "servicePortKey");
    EXPECT_TRUE(kyIsClass(first.get(), full("ServicePortKey").c_str()));
    // Element 0 of a host object holds its handle. Different handles mean two separate records,
    // not two views of one.
    EXPECT_NE(omGetArrayElement(first.get(), 0), omGetArrayElement(second.get(), 0));
    EXPECT_EQ(numberOf(kobj::script::getProperty(first.get(), "portIdx").get()), 0);
    EXPECT_EQ(textOf(kobj::script::getProperty(first.get(), "blockPath").get()), u"");

    const ky::ArrayPtr four = int32Scalar(4);
    kobj::script::setProperty(first.get(), "portIdx", four.get());
    EXPECT_EQ(keyOf(port.get()).portIdx, 0) << "a read copy is not the port's key";
    EXPECT_EQ(numberOf(kobj::script::getProperty(second.get(), "portIdx").get()), 0);
    // Assigning the record carries its fields over: portIdx in the port goes from 0 to 4 here, and
    // not at the earlier write to the copy.
    kobj::script::setProperty(port.get(), "servicePortKey", first.get());
    EXPECT_EQ(keyOf(port.get()).portIdx, 4);

    // Anything but a key record is refused and the key stays.
    ky::ArrayPtr rate = kobj::script::construct(full("RateInfo"));
    const ky::ArrayPtr empty = emptyDouble();
    // The refused values are a record of another class, an empty double, a bare number, the port
    // itself and a null pointer. They share one error identifier, and portIdx must still be 4
    // after the last of them.
    for (const kyArray_tag* wrong : std::vector<const kyArray_tag*>{rate.get(), empty.get(), four.get(), port.get(), nullptr}) {
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(port.get(), "servicePortKey", wrong); }), "Tarvo:class:InvalidPropertyValue");
    }
    EXPECT_EQ(keyOf(port.get()).portIdx, 4);
}

// The port is made as the subclass, while the calls and the C++ lookups name the base class. Both
// must accept it.
TEST_F(ServiceHostClasses, AnIOServicePortUsesTheMembersOfTheServicePortClass)
{
    ky::ArrayPtr port = make("CompIOServicePort");
    EXPECT_EQ(port->className, full("CompIOServicePort"));
    const ky::ArrayPtr seven = int32Scalar(7);
    kobj::script::setProperty(port.get(), "externalPortIdx", seven.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(port.get(), "externalPortIdx").get()), 7);
    const ky::ArrayPtr key = kobj::script::getProperty(port.get(), "servicePortKey");
    kobj::script::setProperty(key.get(), "startElemIdx", seven.get());
    // The key read above is a copy, so startElemIdx reaches the port through this write-back:
    // read, change, assign.
    kobj::script::setProperty(port.get(), "servicePortKey", key.get());
    EXPECT_EQ(keyOf(port.get()).startElemIdx, 7);

    // The method is called on the base class with a subclass object as owner. The second creation,
    // through the fixture's helper, must append and not replace, which gives a size of 2 with this
    // call's child at index 0.
    std::vector<ky::ArrayPtr> out = kobj::script::call(full("CompServicePort"), "createIntoProvidingServices", 1, {port.get()});
    ky::ArrayPtr more = createInto("CompServicePort", "providingServices", port.get());
    const auto* impl = elementBehind<ZodovIroInfoRepo::CompServicePort>(port.get());
    ASSERT_EQ(impl->getProvidingServices().size(), 2u);
    EXPECT_EQ(impl->getProvidingServices().getAllValues()[0].getImpl(), elementBehind(out.at(0).get()));
    EXPECT_EQ(impl->getRequestingServices().size(), 0u);
    EXPECT_EQ(out.at(0)->className, full("CompService"));
    // A collection that holds nothing still reads as a sequence object, not as an empty array.
    EXPECT_EQ(kobj::script::getProperty(port.get(), "requestingServices")->className, "qf.zero.Sequence");
}

// Covers single-valued and collection children of services, with a different subclass as owner in
// each part. The first part shows the limit: createInto on a port builds the declared base class,
// so an initialiser cannot give it subclass fields.
TEST_F(ServiceHostClasses, AServiceBuiltAsASubclassComesBackUnderItsOwnClass)
{
    ky::ArrayPtr port = make("CompServicePort");
    ky::ArrayPtr service = make("CompStateService");
    // The struct names a field only the subclass has: the builder of the declared class refuses it.
    std::vector<std::string> names = {"stateName"};
    ky::ArrayPtr init(kyCreateStructMatrix(1, 1, names));
    // The struct takes over the new string, so no holder is kept for it here.
    kySetField(init.get(), 0, "stateName", kyCreateString("x"));
    const std::size_t before = elementsInModel();
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("CompServicePort", "requestingServices", port.get(), {init.get()}); }),
              "qf0:messages:NoSuchProperty");
    // The failed initialiser must not leave a half-built service in the model, so the count
    // matches the one taken before the call.
    EXPECT_EQ(elementsInModel(), before);

    // Subclass objects reach the base's properties and createInto under the base's name.
    const ky::ArrayPtr name = text("svc");
    kobj::script::setProperty(service.get(), "serviceName", name.get());
    kobj::script::setProperty(service.get(), "stateName", name.get());
    EXPECT_EQ(textOf(kobj::script::getProperty(service.get(), "serviceName").get()), u"svc");
    // A single child that was never created reads as an array of zero elements and raises no
    // error.
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(service.get(), "serviceArgs").get()), 0u);
    ky::ArrayPtr args = createInto("CompService", "serviceArgs", service.get());
    EXPECT_EQ(args->className, full("CompFunctionArgs"));
    const ky::ArrayPtr read = kobj::script::getProperty(service.get(), "serviceArgs");
    // Unlike the port key, a child element is not copied on reading: both host objects carry the
    // same handle.
    EXPECT_EQ(omGetArrayElement(read.get(), 0), omGetArrayElement(args.get(), 0));
    // serviceArgs holds one child, so a second creation displaces the first. The displaced element
    // still exists behind its host object but no longer has a container.
    ky::ArrayPtr replacement = createInto("CompService", "serviceArgs", service.get());
    const auto* released = elementBehind(args.get());
    ASSERT_NE(released, nullptr);
    EXPECT_FALSE(released->container());
    // Assigns the child that the property already holds; this must be accepted without an error.
    kobj::script::setProperty(service.get(), "serviceArgs", replacement.get());
    const ky::ArrayPtr empty = emptyDouble();
    // An empty double clears a single child, whereas the same value is refused for the port key,
    // which is a record and cannot be absent.
    kobj::script::setProperty(service.get(), "serviceArgs", empty.get());
    EXPECT_FALSE(elementBehind<ZodovIroInfoRepo::CompService>(service.get())->getServiceArgs());

    ky::ArrayPtr message = make("CompMsgService");
    const ky::ArrayPtr yes = ky::ArrayPtr(kyCreateLogicalScalar(true));
    kobj::script::setProperty(message.get(), "isSkipCodeGen", yes.get());
    EXPECT_TRUE(elementBehind<ZodovIroInfoRepo::CompService>(message.get())->getIsSkipCodeGen());

    ky::ArrayPtr block = make("CompPortBlockService");
    ky::ArrayPtr f1 = createInto("CompPortBlockService", "responseFcns", block.get());
    ky::ArrayPtr f2 = createInto("CompPortBlockService", "responseFcns", block.get());
    const auto& responses = elementBehind<ZodovIroInfoRepo::CompPortBlockService>(block.get())->getResponseFcns();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses.getAllValues()[1].getImpl(), elementBehind(f2.get()));
    // The owner is a CompStateService, which is not a CompPortBlockService, so the call fails on
    // the handle before any response function can be added.
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("CompPortBlockService", "responseFcns", service.get()); }), "Tarvo:class:InvalidHandle");
}

// Children are appended in creation order, sequences share one hold on the container, and the
// catalog is kept by value.
TEST_F(ServiceHostClasses, TheFunctionContainerAppendsItsChildrenAndHoldsItsOwnCatalogCopy)
{
    ky::ArrayPtr functions = make("CorvelFunctions");
    const auto* impl = elementBehind<ZodovIroInfoRepo::CorvelFunctions>(functions.get());
    ky::ArrayPtr f1 = createInto("CorvelFunctions", "compFunctions", functions.get());
    ky::ArrayPtr f2 = createInto("CorvelFunctions", "compFunctions", functions.get());
    ASSERT_EQ(impl->getCompFunctions().size(), 2u);
    EXPECT_EQ(impl->getCompFunctions().getAllValues()[1].getImpl(), elementBehind(f2.get()));
    ky::ArrayPtr port = createInto("CorvelFunctions", "compServicePorts", functions.get());
    EXPECT_EQ(port->className, full("CompServicePort"));
    ky::ArrayPtr access = createInto("CorvelFunctions", "callerToStateAccessInfos", functions.get());

    // Taken after the children are made, so the difference below comes from the reads alone. The
    // first sequence adds one reference to the container; a second read while the first is still
    // held adds none.
    const int references = elementBehind(functions.get())->getRefCount();
    const ky::ArrayPtr first = kobj::script::getProperty(functions.get(), "compFunctions");
    EXPECT_EQ(first->className, "qf.zero.Sequence");
    EXPECT_EQ(elementBehind(functions.get())->getRefCount(), references + 1);
    const ky::ArrayPtr second = kobj::script::getProperty(functions.get(), "compFunctions");
    EXPECT_EQ(elementBehind(functions.get())->getRefCount(), references + 1);

    ky::ArrayPtr catalog(kyCreateNumericMatrix(1, 2));
    catalog->cells = {1, 2};
    kobj::script::setProperty(functions.get(), "compCorvelFunctionCatalog", catalog.get());
    // The caller's array is dropped before the read, so the values 1 and 2 can come only from the
    // container's own copy.
    catalog.reset();
    EXPECT_EQ(kobj::script::getProperty(functions.get(), "compCorvelFunctionCatalog")->cells, (std::vector<double>{1, 2}));
}

TEST_F(ServiceHostClasses, TheMethodFlagsAreSetOneAtATime)
{
    ky::ArrayPtr flags = make("MethodExistenceInfo");
    const ky::ArrayPtr five = doubleScalar(5);
    kobj::script::setProperty(flags.get(), "hasUpdateMethod", five.get());
    // The double 5 reads back as 1: the property stores a flag, not the number. The neighbouring
    // flag stays 0, so setting one does not touch the other.
    EXPECT_EQ(numberOf(kobj::script::getProperty(flags.get(), "hasUpdateMethod").get()), 1);
    EXPECT_EQ(numberOf(kobj::script::getProperty(flags.get(), "hasTerminateMethod").get()), 0);
}

TEST_F(ServiceHostClasses, VariantNetEntriesAreUniqueWithinTheirHolderOnly)
{
    ky::ArrayPtr function = make("CompFunction");
    ky::ArrayPtr caller = createInto("CompFunction", "variantCallerNetEMVCEMap", function.get());
    EXPECT_EQ(caller->className, full("VariantCallerNetEMVCE"));
    // Made without an initialiser, the entry has an empty signalName as its key. The next creation
    // under the same caller would have that key too and is refused.
    ky::ArrayPtr entry = createInto("VariantCallerNetEMVCE", "variantFunctionNetEMVCE", caller.get());
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("VariantCallerNetEMVCE", "variantFunctionNetEMVCE", caller.get()); }),
              "qf0:messages:UniquenessConstraint");
    // The same signal name under the function itself is another holder's.
    ky::ArrayPtr direct = createInto("CompFunction", "variantFunctionNetEMVCE", function.get());
    EXPECT_EQ(direct->className, full("VariantFunctionNetEMVCE"));

    const auto& entries = elementBehind<ZodovIroInfoRepo::VariantCallerNetEMVCE>(caller.get())->getVariantFunctionNetEMVCE();
    // The four bytes are the UTF-8 form of U+1F600, which needs two units in UTF-16. The key has
    // to survive that conversion both when it is filed and when it is read back.
    const ky::ArrayPtr name = text("sig\xf0\x9f\x98\x80");
    kobj::script::setProperty(entry.get(), "signalName", name.get());
    // Changing the key property must file the entry again: the old empty key finds nothing, and
    // the new one finds the same element.
    EXPECT_FALSE(entries[u""]);
    EXPECT_EQ(entries[u"sig\U0001F600"].getImpl(), elementBehind(entry.get()));
    EXPECT_EQ(textOf(kobj::script::getProperty(entry.get(), "signalName").get()), u"sig\U0001F600");
    kobj::script::setProperty(entry.get(), "EMVCE", name.get());
    // Setting a property other than the key leaves the entry filed once.
    EXPECT_EQ(entries.getAllValues().size(), 1u);
}

} // namespace
