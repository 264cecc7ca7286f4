/*
 * Registers the package with the host and checks which packages and classes the host then knows,
 * and in what order. Registration adds the package below its enclosing ones; the classes follow
 * when the package is initialised, directly or through a class lookup. Several tests compare the
 * whole list of added packages, so they need a host whose list starts empty.
 */
#include "host_fixture.hpp"

using namespace host_test;

namespace {

using Registration = HostFixture;

TEST_F(Registration, CreatesEveryMissingEnclosingPackageOutermostFirst)
{
    tvi::registerZodovIroInfoRepoPackage();
    EXPECT_EQ(kobj::COSPackage::addedPackages(),
              (std::vector<std::string>{"Corvel", "Corvel.ZodovIroerence", "Corvel.ZodovIroerence.internal",
                                        "Corvel.ZodovIroerence.internal.compileInfo"}));
    const kobj::COSPackage* package = kobj::COSPackage::getPackage(kobj::internal::makeInterned(tvi::kPackageName));
    ASSERT_NE(package, nullptr);
    EXPECT_STREQ(package->getInfo()->getName(), "compileInfo");
}

TEST_F(Registration, AddsDirectlyToAKnownParent)
{
    (new qf::zero::tvi::EmptyParentPackage("Corvel.ZodovIroerence.internal"))->registerPackage();
    // Whatever registering the parent added is already in this count, so growth by exactly one
    // shows that no enclosing package is added a second time.
    const std::size_t before = kobj::COSPackage::addedPackages().size();
    tvi::registerZodovIroInfoRepoPackage();
    const std::vector<std::string> added = kobj::COSPackage::addedPackages();
    ASSERT_EQ(added.size(), before + 1);
    EXPECT_EQ(added.back(), tvi::kPackageName);
}

TEST_F(Registration, SplitsTheFullNameAtItsLastDot)
{
    struct Case {
        const char* full;
        const char* name;
        const char* parent;
    };
    // Without a dot the whole text is the name and the parent is empty; a trailing dot leaves the
    // name empty, so "a." splits into "" and "a".
    for (const Case& c : {Case{"a.b.c", "c", "a.b"}, Case{"top", "top", ""}, Case{"", "", ""}, Case{"a.", "", "a"}}) {
        const qf::zero::tvi::EmptyParentPackage package(c.full);
        EXPECT_EQ(package.name(), c.name) << c.full;
        EXPECT_EQ(package.parentName(), c.parent) << c.full;
    }
    (new qf::zero::tvi::EmptyParentPackage("solo"))->registerPackage();
    // An empty parent name ends the chain: nothing is added besides the package itself.
    EXPECT_EQ(kobj::COSPackage::addedPackages(), std::vector<std::string>{"solo"});
}

TEST_F(Registration, AMissingNeighbourClassStopsItBeforeAnyPackageIsAdded)
{
    kobj::resetHost();
    // Leaves out just the last neighbour class, so the check has to reach the end of the list to
    // notice. Writing i + 1 on the left avoids a subtraction that would wrap for an empty list.
    for (std::size_t i = 0; i + 1 < neighbourClasses().size(); ++i) {
        kobj::COSClass::provideExternalClass(neighbourClasses()[i]);
    }
    EXPECT_EQ(hostErrorOf([] { tvi::registerZodovIroInfoRepoPackage(); }), "Tarvo:class:UndefinedClass");
    EXPECT_TRUE(kobj::COSPackage::addedPackages().empty());
}

TEST_F(Registration, AParentTheHostCannotFindAfterAddingItIsAClearError)
{
    kobj::hidePackageForTest("Corvel.ZodovIroerence.internal");
    EXPECT_EQ(hostErrorOf([] { tvi::registerZodovIroInfoRepoPackage(); }), "Tarvo:class:PackageNotFound");
    // The parent was added before the lookup failed, and being last in the list it shows that the
    // package itself never followed.
    EXPECT_EQ(kobj::COSPackage::addedPackages().back(), "Corvel.ZodovIroerence.internal");
}

TEST_F(Registration, ClassOrderPutsElementClassesThenEnumerationsThenValueTypes)
{
    // Positions 0 to 102 are element classes, 103 to 110 the eight enumerations, 111 and 112 the
    // value types, which makes 113.
    const std::vector<std::string>& order = tvi::classRegistrationOrder();
    ASSERT_EQ(order.size(), 113u);
    EXPECT_EQ(order[0], "AUTOSARInportInfo");
    EXPECT_EQ(order[2], "AUTOSARPortInfo");
    EXPECT_EQ(order[60], "ZodovIroInfoRoot");
    EXPECT_EQ(order[70], "RootIOPortInformation");
    EXPECT_EQ(order[102], "ZeroCrossingInfo");
    EXPECT_EQ(std::vector<std::string>(order.begin() + 103, order.begin() + 111),
              (std::vector<std::string>{"DataClass", "DenormalBehavior", "MessagePortType", "ModelWideEventType",
                                        "QueuePriorityOrder", "QueueType", "SolverMode", "cvSolverType"}));
    EXPECT_EQ(order[111], "RateInfo");
    EXPECT_EQ(order[112], "ServicePortKey");
}

TEST_F(Registration, InitialisingThePackageRegistersTheClassesThatExistInOrder)
{
    kobj::COSPackage* package = loadPackage();
    std::vector<std::string> expected;
    for (const std::string& name : tvi::classRegistrationOrder()) {
        // Names without a registration would be skipped; the size of 113 checked below shows that
        // none is.
        if (tvi::registrationFor(name) != nullptr) {
            expected.push_back(full(name));
        }
    }
    EXPECT_EQ(package->getClassNames(), expected);
    ASSERT_EQ(expected.size(), 113u);
    EXPECT_EQ(expected.at(103), full("DataClass"));
    EXPECT_EQ(expected.back(), full("ServicePortKey"));
}

TEST_F(Registration, EnclosingPackagesRegisterNoClasses)
{
    tvi::registerZodovIroInfoRepoPackage();
    kobj::COSPackage* parent = kobj::COSPackage::getPackage(kobj::internal::makeInterned("Corvel.ZodovIroerence.internal"));
    ASSERT_NE(parent, nullptr);
    // Classes are registered on initialisation, so without this call the empty list would prove
    // nothing.
    parent->initialize();
    EXPECT_TRUE(parent->getClassNames().empty());
}

TEST_F(Registration, TheHostFindsAClassOfThePackageByInitialisingIt)
{
    tvi::registerZodovIroInfoRepoPackage();
    // The package is not initialised here first; the lookup by full name has to bring that about.
    const kobj::COSClass* cls = kobj::COSClass::getClass(kobj::internal::makeInterned(full("QueueType")), nullptr);
    EXPECT_EQ(cls->getFullName(), full("QueueType"));
}

} // namespace
