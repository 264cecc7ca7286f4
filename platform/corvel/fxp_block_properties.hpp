#pragma once
// The fixed-point settings of one registration on behalf of a block.
#include "corvel/cv_block.hpp"
#include "corvel/cvsv_diagnostic.hpp"
#include "corvel/fxp_data_type_prop.hpp"

class fxpBlockProperties {
public:
    fxpBlockProperties() noexcept = default;
    fxpBlockProperties(const fxpBlockProperties&) = delete;
    fxpBlockProperties& operator=(const fxpBlockProperties&) = delete;
    ~fxpBlockProperties() = default;

    const CVBlock* block() const noexcept { return m_block; }
    bool builtin() const noexcept { return m_builtin; }

private:
    friend void Block_fxpBlockProp_SetBuiltin(fxpBlockProperties*, const CVBlock*, bool);

    const CVBlock* m_block = nullptr;
    bool m_builtin = false;
};

// Names the block the registration is for, as a built-in block or not.
// std::invalid_argument for null properties or a null block.
void Block_fxpBlockProp_SetBuiltin(fxpBlockProperties* properties, const CVBlock* block, bool builtin);

// Registers the numeric type of `prop` with the block's diagram: writes its id into *id, or
// answers a diagnostic (the caller's) and leaves *id alone. Null arguments, or properties
// that name no block yet, are a caller's mistake: std::invalid_argument.
cvsvDiagnosticImpl* fxpDataTypeRegisterWithCheck(fxpBlockProperties* properties, int* id, const fxpDataTypeProp* prop);
