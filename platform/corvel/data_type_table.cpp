#include "corvel/data_type_table.hpp"

#include <limits>
#include <stdexcept>
#include <utility>

namespace CVTypeSys {

namespace {

const DataTypeTable& checkedTable(const DataTypeTable* table, const char* caller)
{
    if (table == nullptr) {
        throw std::invalid_argument(std::string(caller) + ": no data-type table");
    }
    return *table;
}

[[noreturn]] void refuse(int id, const std::string& why)
{
    throw std::invalid_argument("data type " + std::to_string(id) + " cannot be added: " + why);
}

} // namespace

const DataType& DataTypeTable::add(int id, DataType::Description d)
{
    if (id < INHERITED_DATA_TYPE_ID) {
        refuse(id, "ids start at -1");
    }
    if (m_entries.contains(id)) {
        refuse(id, "the id is taken");
    }
    if (d.name && findIdByName(*d.name)) {
        refuse(id, "the name '" + *d.name + "' is taken");
    }
    if (d.aliasOf && (*d.aliasOf == id || !m_entries.contains(*d.aliasOf))) {
        refuse(id, "an alias must stand for another type of the table");
    }
    if (d.fixpt) {
        if (const char* problem = fxpDataTypePropProblem(*d.fixpt)) {
            refuse(id, problem);
        }
    }
    if (d.kindCode == kind::String && !(d.stringExpression && isStringTypeExpression(*d.stringExpression))) {
        refuse(id, "a string type needs an expression \"string\" or \"stringtype(N)\"");
    }
    return m_entries.try_emplace(id, id, std::move(d)).first->second;
}

int DataTypeTable::append(DataType::Description description)
{
    int id = 0;
    if (!m_entries.empty() && m_entries.rbegin()->first >= 0) {
        if (m_entries.rbegin()->first == std::numeric_limits<int>::max()) {
            throw std::invalid_argument("data-type table: no id left to append");
        }
        id = m_entries.rbegin()->first + 1;
    }
    add(id, std::move(description));
    return id;
}

const DataType* DataTypeTable::find(int id) const noexcept
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

const DataType& DataTypeTable::getDataType(int id) const
{
    if (const DataType* entry = find(id)) {
        return *entry;
    }
    throw std::out_of_range("data-type table: no data type " + std::to_string(id));
}

std::optional<int> DataTypeTable::findIdByName(std::string_view name) const noexcept
{
    for (const auto& [id, entry] : m_entries) {
        if (entry.getName() != nullptr && entry.getName() == name) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<int> DataTypeTable::findNumericId(const fxpDataTypeProp& prop) const noexcept
{
    for (const auto& [id, entry] : m_entries) {
        if (!entry.isAlias() && entry.isNumeric() && entry.getFixptProp() == prop) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<int> DataTypeTable::findStringId(std::string_view expression) const noexcept
{
    for (const auto& [id, entry] : m_entries) {
        if (!entry.isAlias() && entry.getKindCode() == kind::String && entry.stringExpression() == expression) {
            return id;
        }
    }
    return std::nullopt;
}

int ImageDataType::ImageNameToDataTypeId(const std::string& name, DataTypeTable* table)
{
    std::optional<int> id = checkedTable(table, "ImageNameToDataTypeId").findIdByName(name);
    return id && table->getDataType(*id).isImage() ? *id : INVALID_DATA_TYPE_ID;
}

} // namespace CVTypeSys

bool DtIsDataTypeIdValid(const CVTypeSys::DataTypeTable* table, int id)
{
    return CVTypeSys::checkedTable(table, "DtIsDataTypeIdValid").find(id) != nullptr;
}

bool DtIsAliasType(const CVTypeSys::DataTypeTable* table, int id)
{
    const CVTypeSys::DataType* entry = CVTypeSys::checkedTable(table, "DtIsAliasType").find(id);
    return entry != nullptr && entry->isAlias();
}

bool DtIsImageType(const CVTypeSys::DataTypeTable* table, int id)
{
    const CVTypeSys::DataType* entry = CVTypeSys::checkedTable(table, "DtIsImageType").find(id);
    return entry != nullptr && entry->isImage();
}

std::string DtGetStringDataTypeExpression(const CVTypeSys::DataTypeTable* table, int id)
{
    const CVTypeSys::DataType* entry = CVTypeSys::checkedTable(table, "DtGetStringDataTypeExpression").find(id);
    if (entry == nullptr || !entry->stringExpression()) {
        throw std::invalid_argument("DtGetStringDataTypeExpression: data type " + std::to_string(id) + " is no string type");
    }
    return *entry->stringExpression();
}
