#pragma once
// Generated from metamodel/ by tools/gen. Do not edit.
// Host class of the element class CompFunctionArgInfo: its rows are in its source.
namespace kobj {
class COSPackage;
}

namespace ZodovIroInfoRepo::tvi {

struct CompFunctionArgInfoWrapper {
    static void registerInPackage(kobj::COSPackage* package);
};

} // namespace ZodovIroInfoRepo::tvi
