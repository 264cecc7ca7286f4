// The constrainable templates on their own: their types, their one counted reference on the
// property handle, and deletion through the common base.
#include "query_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace {

using namespace query_fixture;
using query::AbstractConstrainable;
using query::ConstrainableRelationWithAttachment;
using query::ConstrainableWithAttachment;
using query::InstanceAttachment;
using query::MetaclassAttachment;

// The forms the accessors and members are declared with are exactly the templates' instances.
static_assert(std::is_same_v<decltype(Inport::portName()),
                             const ConstrainableWithAttachment<std::u16string, MetaclassAttachment<Inport>, false, void>&>);
static_assert(std::is_same_v<decltype(Inport::count()),
                             const ConstrainableWithAttachment<int, MetaclassAttachment<Inport>, true, void>&>);
static_assert(std::is_same_v<decltype(Inport::peer()),
                             const ConstrainableRelationWithAttachment<Port, MetaclassAttachment<Inport>>&>);
static_assert(std::is_same_v<decltype(Inport::Constrainables::isError),
                             ConstrainableWithAttachment<bool, InstanceAttachment, false, void>>);
static_assert(std::is_same_v<decltype(Port::Constrainables::peer), ConstrainableRelationWithAttachment<Port, InstanceAttachment>>);

// An inherited property's accessor is bound to the class that declares the accessor.
static_assert(!std::is_same_v<decltype(Inport::portName()), decltype(Port::portName())>);

// Each derived template derives singly from its base instance and adds no data.
using BoolBase = AbstractConstrainable<bool, InstanceAttachment, true>;
using BoolAttribute = ConstrainableWithAttachment<bool, InstanceAttachment, true, void>;
using PortBase = AbstractConstrainable<Port, MetaclassAttachment<Inport>, false>;
using PortRelation = ConstrainableRelationWithAttachment<Port, MetaclassAttachment<Inport>>;
static_assert(std::is_base_of_v<BoolBase, BoolAttribute> && sizeof(BoolBase) == sizeof(BoolAttribute));
static_assert(std::is_base_of_v<PortBase, PortRelation> && sizeof(PortBase) == sizeof(PortRelation));
static_assert(std::has_virtual_destructor_v<BoolBase> && std::has_virtual_destructor_v<PortBase>);
static_assert(std::is_polymorphic_v<BoolAttribute> && std::is_polymorphic_v<PortRelation>);

// The attachments: one machine word copied bit for bit, and an empty tag.
static_assert(sizeof(InstanceAttachment) == sizeof(void*) && std::is_trivially_copyable_v<InstanceAttachment>
              && std::is_trivially_destructible_v<InstanceAttachment>);
static_assert(std::is_empty_v<MetaclassAttachment<Inport>>);

// Every constrainable has the same fields: header, attachment, one handle pointer.
static_assert(sizeof(BoolAttribute) == sizeof(PortRelation));

TEST(Constrainable, HoldsExactlyOneReferenceWhileItLives)
{
    const meta::Property& property = FixtureMeta::getInstance()->isError;
    const auto before = refs(property);
    {
        const query::AttributeAccessor<Inport, bool> constrainable(MetaclassAttachment<Inport>(), property);
        EXPECT_EQ(refs(property), before + 1);
        EXPECT_EQ(constrainable.getProperty(), property);
    }
    EXPECT_EQ(refs(property), before);
}

TEST(Constrainable, NullHandleStaysNullAndCostsNothing)
{
    const query::RelationAccessor<Inport, Port> constrainable{MetaclassAttachment<Inport>{}, meta::Property{}};
    EXPECT_EQ(constrainable.getProperty().getImpl(), nullptr);
}

TEST(Constrainable, DeletedThroughItsBaseReleasesTheHandleAndFreesTheWholeObject)
{
    const meta::Property& property = FixtureMeta::getInstance()->children;
    const auto before = refs(property);
    std::unique_ptr<PortBase> relation = std::make_unique<PortRelation>(MetaclassAttachment<Inport>(), property);
    using TextBase = AbstractConstrainable<std::u16string, MetaclassAttachment<Inport>, false>;
    std::unique_ptr<TextBase> attribute =
        std::make_unique<query::AttributeAccessor<Inport, std::u16string>>(MetaclassAttachment<Inport>(), property);
    EXPECT_EQ(refs(property), before + 2);
    relation.reset();
    attribute.reset();
    EXPECT_EQ(refs(property), before);
}

} // namespace
