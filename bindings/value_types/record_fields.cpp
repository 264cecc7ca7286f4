// The properties of the two value classes, one per record field in declaration order.
#include "bindings/value_types/value_class_wrapper.hpp"

namespace {

using ZodovIroInfoRepo::RateInfo;
using ZodovIroInfoRepo::ServicePortKey;

// Adapters over one field: a reader, and a writer through the record's own setter.
template <auto Member>
auto read(const auto& record)
{
    return record.*Member;
}

} // namespace

template <>
void tvi::value_class::defineFields<RateInfo>(kobj::COSClassDefiner& definer, kobj::InternedName cls)
{
    definer.addProperty(fieldProperty<double, RateInfo>("period", "double scalar", cls, &read<&RateInfo::period>,
                                                        [](RateInfo& r, double v) { r.setPeriod(v); }));
    definer.addProperty(fieldProperty<double, RateInfo>("offset", "double scalar", cls, &read<&RateInfo::offset>,
                                                        [](RateInfo& r, double v) { r.setOffset(v); }));
    definer.addProperty(fieldProperty<std::u16string, RateInfo>(
        "nonFcnCallPartitionName", "KobjFactoryString scalar", cls, &read<&RateInfo::nonFcnCallPartitionName>,
        [](RateInfo& r, std::u16string v) { r.setNonFcnCallPartitionName(v); }));
    definer.addProperty(fieldProperty<bool, RateInfo>("clockedByExternalRuntimeEvent", "logical scalar", cls,
                                                      &read<&RateInfo::clockedByExternalRuntimeEvent>,
                                                      [](RateInfo& r, bool v) { r.setClockedByExternalRuntimeEvent(v); }));
    definer.addProperty(fieldProperty<bool, RateInfo>("taskedExplicitly", "logical scalar", cls, &read<&RateInfo::taskedExplicitly>,
                                                      [](RateInfo& r, bool v) { r.setTaskedExplicitly(v); }));
    definer.addProperty(fieldProperty<int, RateInfo>("rateIdx", "int32 scalar", cls, &read<&RateInfo::rateIdx>,
                                                     [](RateInfo& r, int v) { r.setRateIdx(v); }));
    definer.addProperty(fieldProperty<int, RateInfo>("priority", "int32 scalar", cls, &read<&RateInfo::priority>,
                                                     [](RateInfo& r, int v) { r.setPriority(v); }));
    definer.addProperty(fieldProperty<bool, RateInfo>("compiled", "logical scalar", cls, &read<&RateInfo::compiled>,
                                                      [](RateInfo& r, bool v) { r.setCompiled(v); }));
    definer.addProperty(fieldProperty<bool, RateInfo>("needAbsoluteTime", "logical scalar", cls, &read<&RateInfo::needAbsoluteTime>,
                                                      [](RateInfo& r, bool v) { r.setNeedAbsoluteTime(v); }));
    definer.addProperty(fieldProperty<bool, RateInfo>("isEmpty", "logical scalar", cls, &read<&RateInfo::isEmpty>,
                                                      [](RateInfo& r, bool v) { r.setIsEmpty(v); }));
}

template <>
void tvi::value_class::defineFields<ServicePortKey>(kobj::COSClassDefiner& definer, kobj::InternedName cls)
{
    definer.addProperty(fieldProperty<int, ServicePortKey>("portIdx", "int32 scalar", cls, &read<&ServicePortKey::portIdx>,
                                                           [](ServicePortKey& k, int v) { k.setPortIdx(v); }));
    definer.addProperty(fieldProperty<std::u16string, ServicePortKey>("portType", "KobjFactoryString scalar", cls,
                                                                      &read<&ServicePortKey::portType>,
                                                                      [](ServicePortKey& k, std::u16string v) { k.setPortType(v); }));
    definer.addProperty(fieldProperty<std::u16string, ServicePortKey>("blockPath", "KobjFactoryString scalar", cls,
                                                                      &read<&ServicePortKey::blockPath>,
                                                                      [](ServicePortKey& k, std::u16string v) { k.setBlockPath(v); }));
    definer.addProperty(fieldProperty<int, ServicePortKey>("startElemIdx", "int32 scalar", cls, &read<&ServicePortKey::startElemIdx>,
                                                           [](ServicePortKey& k, int v) { k.setStartElemIdx(v); }));
}
