#include "corvel/cv_block.hpp"

#include <stdexcept>
#include <utility>

namespace {

void checkOut(const void* pointer, const char* caller, const char* what)
{
    if (pointer == nullptr) {
        throw std::invalid_argument(std::string(caller) + ": no " + what);
    }
}

cvsvDiagnosticImpl* diagnose(const char* identifier, std::string text) { return new cvsvDiagnosticImpl(identifier, std::move(text)); }

} // namespace

CVBlock::CVBlock(CVBlockDiagram& owner, std::string path) : m_owner(&owner), m_path(std::move(path)) {}

void CVBlockDiagram::checkBlock(const CVBlock* block, const char* caller) const
{
    checkOut(block, caller, "block");
    if (block->getOwner() != this) {
        throw std::invalid_argument(std::string(caller) + ": block '" + block->getPath() + "' belongs to another diagram");
    }
}

bool CVBlockDiagram::takeOverride(Request request, cvsvDiagnosticImpl** answer)
{
    m_requests.push_back(std::move(request));
    if (!m_next) {
        return false;
    }
    Override next = std::move(*m_next);
    m_next.reset();
    *answer = next.diagnostic ? new cvsvDiagnosticImpl(std::move(*next.diagnostic)) : nullptr;
    return true;
}

void CVBlockDiagram::answerNextWithDiagnostic(std::string identifier, std::string text)
{
    m_next = Override{cvsvDiagnosticImpl(std::move(identifier), std::move(text))};
}

void CVBlockDiagram::answerNextWithoutId() { m_next = Override{std::nullopt}; }

cvsvDiagnosticImpl* CVBlockDiagram::resolveDataTypeForBlock(CVBlock* block, const char* name, int* id)
{
    constexpr const char* kCaller = "resolveDataTypeForBlock";
    checkBlock(block, kCaller);
    checkOut(name, kCaller, "type name");
    checkOut(id, kCaller, "id to write");
    cvsvDiagnosticImpl* answer = nullptr;
    if (takeOverride({RequestKind::Resolve, block, name, {}, std::nullopt}, &answer)) {
        return answer;
    }
    std::optional<int> found = m_table->findIdByName(name);
    if (!found) {
        return diagnose("Corvel:types:UnknownDataType",
                        "Block '" + block->getPath() + "': there is no data type named '" + name + "'.");
    }
    *id = *found;
    return nullptr;
}

cvsvDiagnosticImpl* CVBlockDiagram::registerStringDataTypeForBlock(CVBlock* block, const char* expression,
                                                                  const char* parameterName,
                                                                  const fxpDataTypeProp* props, int* id)
{
    constexpr const char* kCaller = "registerStringDataTypeForBlock";
    checkBlock(block, kCaller);
    checkOut(expression, kCaller, "string expression");
    checkOut(parameterName, kCaller, "parameter name");
    checkOut(id, kCaller, "id to write");
    std::optional<fxpDataTypeProp> storage = props != nullptr ? std::optional(*props) : std::nullopt;
    cvsvDiagnosticImpl* answer = nullptr;
    if (takeOverride({RequestKind::RegisterString, block, expression, parameterName, storage}, &answer)) {
        return answer;
    }
    auto refuse = [&](const std::string& why) {
        return diagnose("Corvel:types:InvalidStringType", "Block '" + block->getPath() + "', parameter '" + parameterName +
                                                              "': '" + expression + "' " + why + ".");
    };
    if (!CVTypeSys::isStringTypeExpression(expression)) {
        return refuse("is no string type");
    }
    if (!storage || fxpDataTypePropProblem(*storage) != nullptr) {
        return refuse("comes without a valid record of its character storage");
    }
    if (std::optional<int> known = m_table->findStringId(expression)) {
        *id = *known;
        return nullptr;
    }
    if (m_table->findIdByName(expression)) {
        return refuse("is the name of another type");
    }
    *id = m_table->append({.name = expression, .kindCode = CVTypeSys::kind::String, .stringExpression = expression});
    return nullptr;
}

cvsvDiagnosticImpl* CVBlockDiagram::registerFixptDataTypeForBlock(const CVBlock* block, const fxpDataTypeProp& props,
                                                                 bool builtin, int* id)
{
    constexpr const char* kCaller = "registerFixptDataTypeForBlock";
    checkBlock(block, kCaller);
    checkOut(id, kCaller, "id to write");
    const char* problem = fxpDataTypePropProblem(props);
    std::string text = problem == nullptr
                           ? fxpDataTypeToConstructorString(props, FxpDT::BASE_CTOR_FIXDT, FxpDT::SCALING_REP_AS_STORED)
                           : std::string();
    cvsvDiagnosticImpl* answer = nullptr;
    if (takeOverride({RequestKind::RegisterFixpt, block, text, {}, props, builtin}, &answer)) {
        return answer;
    }
    auto refuse = [&](const std::string& why) {
        return diagnose("Corvel:fixpt:InvalidDataType", "Block '" + block->getPath() + "': " + why + ".");
    };
    if (problem != nullptr) {
        return refuse(std::string("the fixed-point record is invalid: ") + problem);
    }
    if (std::optional<int> known = m_table->findNumericId(props)) {
        *id = *known;
        return nullptr;
    }
    if (m_table->findIdByName(text)) {
        return refuse("'" + text + "' is the name of another type");
    }
    *id = m_table->append({.name = text, .fixpt = props});
    return nullptr;
}
