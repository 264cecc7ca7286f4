// The two operations of CompDataType as weaving leaves them: owned by the class, their
// arguments in order with their types and bounds, their results.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "meta/package_figures.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;
namespace figures = ZodovIroInfoRepo::package_figures;

namespace {

struct ExpectedArgument {
    std::u16string name;
    std::u16string type; // registry name
};

struct ExpectedOperation {
    const meta::Operation& operation;
    std::u16string name;
    std::vector<ExpectedArgument> arguments;
    std::u16string result; // registry name
};

void expectOneToOne(const meta::TypedElement::Impl& e)
{
    EXPECT_EQ(e.getLower(), 1u);
    EXPECT_EQ(e.getUpper(), 1u);
}

} // namespace

TEST(WeaveOperations, CompDataTypeOwnsBothOperationsWithTheirArgumentsInOrder)
{
    const Meta* mp = Meta::getInstance();
    const auto* registry = meta::MetaRegistry::getInstance();
    const std::vector<ExpectedOperation> expected = {
        {mp->op_CompDataType_createCompDataTypeFromID,
         u"createCompDataTypeFromID",
         {{u"qf0Model", u"Model"}, {u"dataTypeTable", u"nativeTypes.DataTypeTablePtr"}, {u"dataTypeID", u"Integer"}},
         u"ZodovIroInfoRepo.CompDataType"},
        {mp->op_CompDataType_registerDataTypeForBlock,
         u"registerDataTypeForBlock",
         {{u"block", u"nativeTypes.CvBlockPtr"},
          {u"dtm", u"ZodovIroInfoRepo.CompDataType"},
          {u"dataTypeTable", u"nativeTypes.DataTypeTablePtr"}},
         u"Integer"},
    };

    const auto& owned = mp->class_CompDataType.impl()->getOwnedOperations();
    ASSERT_EQ(owned.size(), figures::kWeaveOperationSetOwningType);
    std::size_t arguments = 0, bounded = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedOperation& row = expected[i];
        const meta::Operation::Impl* op = row.operation.impl();
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        EXPECT_EQ(owned[i], row.operation);
        EXPECT_EQ(op->getName(), row.name);
        EXPECT_EQ(op->getOwningType(), mp->class_CompDataType);
        EXPECT_TRUE(op->isStatic());
        EXPECT_TRUE(op->isPublic());
        EXPECT_FALSE(op->isAbstract());
        EXPECT_FALSE(op->isEvent());
        EXPECT_EQ(op->getType(), registry->getType(row.result));
        expectOneToOne(*op);
        ++bounded;

        const auto& args = op->getArguments();
        ASSERT_EQ(args.size(), row.arguments.size());
        for (std::size_t a = 0; a < args.size(); ++a) {
            const meta::Argument::Impl* arg = args[a].impl();
            EXPECT_EQ(arg->getName(), row.arguments[a].name);
            EXPECT_EQ(arg->getOperation(), row.operation);
            EXPECT_TRUE(arg->isInput());
            ASSERT_TRUE(arg->getType());
            EXPECT_EQ(arg->getType().impl()->getQualifiedName(), row.arguments[a].type);
            EXPECT_EQ(arg->getType(), registry->getType(row.arguments[a].type));
            expectOneToOne(*arg);
            ++arguments;
            ++bounded;
        }
    }
    EXPECT_EQ(arguments, figures::kWeaveArgumentSetOperation);
    EXPECT_EQ(bounded, figures::kWeaveSetLower);
    EXPECT_EQ(bounded, figures::kWeaveOperationSetType);
    EXPECT_EQ(mp->op_CompDataType_createCompDataTypeFromID.impl()->getType(), mp->class_CompDataType)
        << "the result is the class's own handle";
    EXPECT_EQ(mp->arg_CompDataType_registerDataTypeForBlock_dtm.impl()->getType(), mp->class_CompDataType);
}
