#include "corvel/fxp_block_properties.hpp"

#include <stdexcept>

void Block_fxpBlockProp_SetBuiltin(fxpBlockProperties* properties, const CVBlock* block, bool builtin)
{
    if (properties == nullptr || block == nullptr) {
        throw std::invalid_argument("Block_fxpBlockProp_SetBuiltin: no block properties or no block");
    }
    properties->m_block = block;
    properties->m_builtin = builtin;
}

cvsvDiagnosticImpl* fxpDataTypeRegisterWithCheck(fxpBlockProperties* properties, int* id, const fxpDataTypeProp* prop)
{
    if (properties == nullptr || id == nullptr || prop == nullptr) {
        throw std::invalid_argument("fxpDataTypeRegisterWithCheck: no block properties, id or fixed-point record");
    }
    if (properties->block() == nullptr) {
        throw std::invalid_argument("fxpDataTypeRegisterWithCheck: the block properties name no block");
    }
    return properties->block()->getOwner()->registerFixptDataTypeForBlock(properties->block(), *prop,
                                                                          properties->builtin(), id);
}
