// A host object as the initialiser of a new element: every concrete class takes an object
// of its own class, whatever children and collections the class has, and a field the class
// does not have is refused with the property and the class named.
#include "element_host_fixture.hpp"

#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "model/concrete_classes.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/value/value.hpp"

#include <string>
#include <vector>

using namespace host_test;

namespace {

using qf::zero::ModelElement;
using qf::zero::Value;
using Tag = ModelElement::Impl::ReflectionPrivateTag;
class ObjectInitialiser : public ElementHostFixture {
protected:
    void SetUp() override
    {
        ElementHostFixture::SetUp();
        provideImportedHostClasses();
    }
};

struct ClassUnderTest {
    std::string name;
    const qf::zero::meta::Class* metaClass;
    unsigned long propertyCount;
};

const std::vector<ClassUnderTest>& concreteClasses()
{
    static const std::vector<ClassUnderTest> all = [] {
        std::vector<ClassUnderTest> rows;
        ZodovIroInfoRepo::generated::ConcreteClasses::forEach([&]<class Entry>() {
            using C = typename Entry::Class;
            const std::u16string name = C::metaClass().impl()->getName();
            rows.push_back({std::string(name.begin(), name.end()), &C::metaClass(), Entry::propertyCount});
        });
        return rows;
    }();
    return all;
}

// The single, non-composite properties of an element: what a builder takes as a value. A
// level of another package answers no property for its indices; those are left out.
std::vector<qf::zero::meta::Property> plainPropertiesOf(const ModelElement::Impl& element, unsigned long count)
{
    std::vector<qf::zero::meta::Property> plain;
    for (unsigned long i = 1; i <= count; ++i) {
        qf::zero::meta::Property p;
        try {
            p = element.getPropertyByIndex(i);
        } catch (const qf::zero::FrameworkError&) {
            continue;
        }
        if (!p.impl()->isMany() && !p.impl()->isComposite()) {
            plain.push_back(p);
        }
    }
    return plain;
}

// Another enumerator of the enumeration than `current`; `current` for one of a single literal.
Value otherLiteral(const Value& current, const qf::zero::meta::Property& p)
{
    const auto* enumeration = dynamic_cast<const qf::zero::meta::Enum::Impl*>(p.impl()->getType().impl());
    const std::int32_t now = qf::zero::values::readLow32(current);
    for (const qf::zero::meta::EnumLiteral& literal : enumeration->getOrderedLiterals()) {
        if (literal.impl()->getValue() != now) {
            return qf::zero::values::makeEnumeratorValue(p.impl()->getType(), literal.impl()->getValue());
        }
    }
    return current;
}

// The datum of `current`; `unset` for an optional value that holds none.
template <class T>
T datumOr(const Value& current, T unset)
{
    return current.hasCell() ? current.getValue<T>() : unset;
}

// A value of the property's type other than `current`. A value carries a host array without
// owning it: `held` keeps the arrays until the element has taken its copy.
Value otherValue(const Value& current, const qf::zero::meta::Property& p, std::vector<ky::ArrayPtr>& held)
{
    using qf::zero::values::standardTypeOf;
    const qf::zero::meta::Type& type = p.impl()->getType();
    const std::u16string name = type.impl()->getName();
    if (name == u"Boolean") {
        return Value::createPrimitiveValue<bool>(standardTypeOf<bool>(), !datumOr<bool>(current, {}), true);
    }
    if (name == u"Integer") {
        return Value::createPrimitiveValue<int>(standardTypeOf<int>(), datumOr<int>(current, {}) + 7, true);
    }
    if (name == u"UnlimitedNatural") {
        return Value::createPrimitiveValue<unsigned int>(standardTypeOf<unsigned int>(), datumOr<unsigned int>(current, {}) + 3, true);
    }
    if (name == u"Real") {
        return Value::createPrimitiveValue<double>(standardTypeOf<double>(), 2.5, true);
    }
    if (name == u"String") {
        return Value::createPrimitiveValue<std::u16string>(standardTypeOf<std::u16string>(),
                                                           datumOr<std::u16string>(current, {}) + u"x\u00e9", true);
    }
    if (name == u"StdString") {
        return Value::createPrimitiveValue<std::string>(standardTypeOf<std::string>(), datumOr<std::string>(current, {}) + "y", true);
    }
    const MetaPackageCv_zodoviro_info& package = *MetaPackageCv_zodoviro_info::getInstance();
    if (name == u"RateInfo") {
        ZodovIroInfoRepo::RateInfo rate = datumOr<ZodovIroInfoRepo::RateInfo>(current, {});
        rate.setPeriod(0.125).setOffset(0.0625).setNonFcnCallPartitionName(u"part").setRateIdx(rate.rateIdx + 2);
        return Value::createPrimitiveValue<ZodovIroInfoRepo::RateInfo>(package.type_RateInfo, rate, true);
    }
    if (name == u"ServicePortKey") {
        ZodovIroInfoRepo::ServicePortKey key = datumOr<ZodovIroInfoRepo::ServicePortKey>(current, {});
        key.setPortIdx(key.portIdx + 1).setPortType(u"in");
        return Value::createPrimitiveValue<ZodovIroInfoRepo::ServicePortKey>(package.type_ServicePortKey, key, true);
    }
    if (name == u"KyArray") {
        held.emplace_back(kyCreateNumericMatrix(1, 2));
        held.back()->cells = {1.5, -3};
        return Value::createPrimitiveValue<kyArray_tag*>(standardTypeOf<kyArray_tag*>(), held.back().get(), true);
    }
    if (dynamic_cast<const qf::zero::meta::Enum::Impl*>(type.impl()) != nullptr) {
        return otherLiteral(current, p);
    }
    return Value();
}

// Host arrays by what they hold; other values as the framework compares them.
bool samePlainValue(const Value& a, const Value& b)
{
    const qf::zero::meta::Type& type = a.getType();
    if (!a.hasCell() || !b.hasCell() || !type || type.impl()->getName() != u"KyArray") {
        return a == b;
    }
    const kyArray_tag* x = a.getValue<kyArray_tag*>();
    const kyArray_tag* y = b.getValue<kyArray_tag*>();
    if (x == nullptr || y == nullptr) {
        return x == y;
    }
    return x->classId == y->classId && x->dims == y->dims && x->cells == y->cells && x->text == y->text;
}

std::string nameOf(const qf::zero::meta::Property& p)
{
    const std::u16string name = p.impl()->getName();
    return std::string(name.begin(), name.end());
}

// Every plain value the script can set on the element changed from its default.
void changePlainValues(ModelElement::Impl& element, unsigned long count)
{
    std::vector<ky::ArrayPtr> held;
    for (const qf::zero::meta::Property& p : plainPropertiesOf(element, count)) {
        if (p.impl()->isDerived() || p.impl()->isReadOnly()) {
            continue;
        }
        const Value other = otherValue(element.getPropertyValue(p, Tag::PUBLIC_ACCESS), p, held);
        if (other.hasCell()) {
            element.setPropertyValue(p, other, Tag::PUBLIC_ACCESS);
        }
    }
}


// A child is its owner's alone: an object that has one gives the new element its values,
// and keeps the child.
TEST_F(ObjectInitialiser, AnObjectKeepsItsChildren)
{
    const ky::ArrayPtr port = make("InportInformation");
    const ky::ArrayPtr on = doubleScalar(1);
    kobj::script::setProperty(port.get(), "isNotDerivPort", on.get());
    const ky::ArrayPtr child = createInto("InportInformation", "autosarInfo", port.get());
    const ky::ArrayPtr copy = make("InportInformation", {port.get()});
    EXPECT_EQ(numberOf(kobj::script::getProperty(copy.get(), "isNotDerivPort").get()), 1);
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(copy.get(), "autosarInfo").get()), 0u);
    EXPECT_EQ(elementBehind(kobj::script::getProperty(port.get(), "autosarInfo").get()), elementBehind(child.get()));
}

// The identifier and text of the framework message a call ends with; empty when it returns.
struct FrameworkMessage {
    std::string id;
    std::u16string text;
};

FrameworkMessage frameworkMessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& error) {
        return {error.GetID(), error.GetUnicodeMessageTxt()};
    }
    return {};
}

TEST_F(ObjectInitialiser, EveryConcreteClassInitialisesFromAnObjectOfItsOwnClass)
{
    ASSERT_EQ(concreteClasses().size(), 102u);
    for (const ClassUnderTest& c : concreteClasses()) {
        SCOPED_TRACE(c.name);
        const ky::ArrayPtr source = make(c.name);
        ModelElement::Impl* original = elementBehind(source.get());
        ASSERT_NE(original, nullptr);
        changePlainValues(*original, c.propertyCount);

        ky::ArrayPtr copy;
        std::string refusal;
        const FrameworkMessage error = frameworkMessageOf([&] { refusal = hostErrorOf([&] { copy = make(c.name, {source.get()}); }); });
        EXPECT_EQ(error.id + refusal, "") << std::string(error.text.begin(), error.text.end());
        const ModelElement::Impl* made = copy ? elementBehind(copy.get()) : nullptr;
        if (made == nullptr) {
            ADD_FAILURE() << "no element made";
            continue;
        }
        EXPECT_NE(made, original);
        EXPECT_EQ(made->getMetaClass().getImpl(), c.metaClass->getImpl());
        // What script code sees of the object: a level of another package shows its
        // properties through that package's host class.
        const kobj::COSClass* host = hostClass(c.name);
        for (const qf::zero::meta::Property& p : plainPropertiesOf(*original, c.propertyCount)) {
            if (host->findProperty(nameOf(p)) == nullptr) {
                continue;
            }
            EXPECT_TRUE(samePlainValue(made->getPropertyValue(p, Tag::PUBLIC_ACCESS), original->getPropertyValue(p, Tag::PUBLIC_ACCESS)))
                << nameOf(p);
        }
    }
}

std::u16string qualifiedNameOf(const std::string& shortName)
{
    for (const ClassUnderTest& c : concreteClasses()) {
        if (c.name == shortName) {
            return c.metaClass->impl()->getQualifiedName();
        }
    }
    return u"";
}

TEST_F(ObjectInitialiser, AFieldTheClassDoesNotHaveIsNamedWithTheClass)
{
    const ky::ArrayPtr rate = make("RateSpec");
    const ky::ArrayPtr unknown = initialiser("noSuchField", kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 1));
    struct Case {
        const char* name;
        const char* cls;
        const kyArray_tag* initialiser;
        std::u16string field;
    };
    const std::vector<Case> cases = {
        {"a struct field", "RateSpec", unknown.get(), u"noSuchField"},
        {"a property of the object's class", "AUTOSARInportInfo", rate.get(), u"period"},
    };
    const std::size_t before = elementsInModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameworkMessage message = frameworkMessageOf([&] { (void)make(c.cls, {c.initialiser}); });
        EXPECT_EQ(message.id, "qf0:messages:NoSuchProperty");
        EXPECT_EQ(message.text, u"There is no property '" + c.field + u"' in type '" + qualifiedNameOf(c.cls) + u"'.");
    }
    EXPECT_EQ(elementsInModel(), before);
}

} // namespace
