// Between data-type records and the block diagram's data-type table: a record made from an
// entry of the table, and the id that a record names for a block.
#include "model/functions/CompDataType.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "corvel/cv_block.hpp"
#include "corvel/cvsv_diagnostic.hpp"
#include "corvel/data_type_table.hpp"
#include "corvel/fxp_block_properties.hpp"
#include "corvel/fxp_data_type_prop.hpp"
#include "corvel/opaque_type_feature.hpp"
#include "framework/values/enumerations.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

namespace ZodovIroInfoRepo {

namespace {

// The one pointer type that a record describes; other pointer types stay unrecorded.
constexpr int kPointerTypeId = 11;

// Registration answers when no id was written.
constexpr int kNotRegistrable = -1;
constexpr int kNothingWritten = -10;

// How the block diagram stores the characters of a string type.
constexpr fxpDataTypeProp kStringStorage{0, 1, 16, 0, 0, 1.0, 0.0, 0};

// Calls whose pointer argument is missing would dereference null; they are refused instead.
template <class T>
T* required(T* pointer)
{
    if (pointer == nullptr) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    return pointer;
}

// Sets the class first and only then asks for the name, so the name is asked only of the
// entries that get one. Each returned text is a copy, so nothing holds on to the platform's
// buffers.
template <class NameOf>
void describe(CompDataType::Impl& record, DataClass dataClass, NameOf nameOf)
{
    record.setDataClass(dataClass);
    record.setDataTypeName(nameOf());
}

void describeEntry(CompDataType::Impl& record, const CVTypeSys::DataTypeTable* table, int id,
                   const CVTypeSys::DataType& entry, const std::string& entryName)
{
    auto theEntryName = [&] { return entryName; };
    if (id == CVTypeSys::INHERITED_DATA_TYPE_ID) {
        return describe(record, DataClass::Inherit, [] { return std::string("auto"); });
    }
    const bool alias = DtIsAliasType(table, id);
    if (!alias && entry.isNumeric()) {
        return describe(record, DataClass::Numeric, [&] {
            return std::string(fxpDataTypeToConstructorString(entry.getFixptProp(), FxpDT::BASE_CTOR_FIXDT,
                                                              FxpDT::SCALING_REP_AS_STORED));
        });
    }
    switch (entry.getKindCode()) {
    case CVTypeSys::kind::Enum:
        return describe(record, DataClass::Enum, theEntryName);
    case CVTypeSys::kind::Bus:
        return describe(record, DataClass::Bus, [&] { return entry.getNameStripDTOPrefix(); });
    case CVTypeSys::kind::String:
        return describe(record, DataClass::String, [&] { return DtGetStringDataTypeExpression(table, id); });
    default:
        break;
    }
    if (alias) {
        return describe(record, DataClass::Alias, theEntryName);
    }
    if (entry.getKindCode() == CVTypeSys::kind::Pointer) {
        if (id == kPointerTypeId) {
            describe(record, DataClass::Pointer, theEntryName);
        }
        return;
    }
    if (DtIsImageType(table, id)) {
        return describe(record, DataClass::Image, theEntryName);
    }
    if (entry.getOpaqueTypeDescriptor() != nullptr) {
        return describe(record, DataClass::Opaque, theEntryName);
    }
    describe(record, DataClass::Custom, theEntryName);
}

cvsvDiagnosticImpl* resolveByName(CVBlock* block, const std::string& name, int* id)
{
    return required(block)->getOwner()->resolveDataTypeForBlock(block, name.c_str(), id);
}

} // namespace

CompDataType CompDataType::createCompDataTypeFromID(const qf::zero::Model& model, CVTypeSys::DataTypeTable* table, int id)
{
    if (!DtIsDataTypeIdValid(required(table), id)) {
        return CompDataType();
    }
    const CVTypeSys::DataType& entry = table->getDataType(id);
    // Copying a name that is not there is a logic error to the standard library; it is
    // refused as one, and as the framework's InvalidValue to callers that catch messages,
    // before any record exists.
    const char* name = entry.getName();
    if (name == nullptr) {
        qf::zero::reportException<std::logic_error>(qf0::messages::InvalidValue());
    }
    const std::string entryName(name);
    if (!model) {
        qf::zero::reportException(qf0::messages::CannotCreateWithoutModel());
    }
    // One transaction around the creation and both sets: a failure on the way takes the new
    // record back out of the model instead of leaving it half set and without owner.
    qf::zero::Transaction transaction = qf::zero::Model::Impl::beginTransaction(model, false);
    CompDataType record = create(model);
    describeEntry(*record.impl(), table, id, entry, entryName);
    transaction.commit();
    return record;
}

int CompDataType::registerDataTypeForBlock(CVBlock* block, const CompDataType& dataType, CVTypeSys::DataTypeTable* table)
{
    if (!dataType) {
        qf::zero::reportException(qf0::messages::InvalidValue());
    }
    const CompDataType::Impl& record = *dataType.impl();
    // Unsigned, so that every value outside the literals goes the way of a named type.
    const auto dataClass = static_cast<std::uint32_t>(record.getDataClass());
    const std::string name = record.getDataTypeName();
    int id = kNothingWritten;
    cvsvDiagnosticImpl* diagnostic = nullptr;
    switch (dataClass) {
    case static_cast<std::uint32_t>(DataClass::Inherit):
        return kNotRegistrable;
    case static_cast<std::uint32_t>(DataClass::Numeric): {
        const fxpDataTypeProp prop = constructorStringToFxpDataType(name);
        fxpBlockProperties properties;
        Block_fxpBlockProp_SetBuiltin(&properties, required(block), true);
        diagnostic = fxpDataTypeRegisterWithCheck(&properties, &id, &prop);
        break;
    }
    case static_cast<std::uint32_t>(DataClass::String): {
        const fxpDataTypeProp storage = kStringStorage;
        diagnostic = required(block)->getOwner()->registerStringDataTypeForBlock(block, name.c_str(), "DataType", &storage, &id);
        break;
    }
    case static_cast<std::uint32_t>(DataClass::Opaque):
        if (CVTH_OpaqueTypeFbt->value == 0 || name != NameOfTypeForOpaqueTypeFbt()) {
            return kNotRegistrable;
        }
        diagnostic = resolveByName(block, name, &id);
        break;
    case static_cast<std::uint32_t>(DataClass::Image):
        return CVTypeSys::ImageDataType::ImageNameToDataTypeId(name, required(table));
    default:
        diagnostic = resolveByName(block, name, &id);
        break;
    }
    if (diagnostic != nullptr) {
        cvsvThrowIExceptionFromDiagnostic(diagnostic, nullptr);
    }
    return id;
}

} // namespace ZodovIroInfoRepo
