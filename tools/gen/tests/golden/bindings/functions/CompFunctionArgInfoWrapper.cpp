// Generated from metamodel/ by tools/gen. Do not edit.
#include "bindings/functions/CompFunctionArgInfoWrapper.hpp"
#include "bindings/elements/host_rows.hpp"

namespace {

namespace eh = ::tvi::element_host;

const qf::zero::meta::Class& metaClass() { return eh::classAt(18); }

// The host members in the host's order.
constexpr eh::HostRow kRows[] = {
    {"CompFunctionArgInfo", eh::HostKind::Constructor, 0, 0, nullptr},
    {"symbDimsStr", eh::HostKind::Value, 0, 1, nullptr},
    {"dataType", eh::HostKind::Value, 0, 2, nullptr},
    {"argumentType", eh::HostKind::Value, 0, 3, nullptr},
    {"complexSignal", eh::HostKind::Value, 0, 4, nullptr},
    {"passByType", eh::HostKind::Value, 0, 5, nullptr},
    {"dims", eh::HostKind::Collection, 0, 0, nullptr},
    {"createIntoDataType", eh::HostKind::CreateInto, 0, 2, nullptr},
};

constexpr eh::HostClassRows kClass = {"CompFunctionArgInfo", "Corvel.ZodovIroerence.internal.compileInfo.CompFunctionArgInfo", false, 18, -1, nullptr, &metaClass, kRows, sizeof(kRows) / sizeof(kRows[0])};

} // namespace

void ZodovIroInfoRepo::tvi::CompFunctionArgInfoWrapper::registerInPackage(kobj::COSPackage* package) { eh::registerElementClass(package, kClass); }
