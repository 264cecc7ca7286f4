// The single rate of a root port is the first of its rates; a port without rates answers
// the default rate.
#include "model/ports/RootIOPortInformation.hpp"

namespace ZodovIroInfoRepo {

RateInfo RootIOPortInformation::Impl::getRateInfo() const
{
    const auto& rates = getRateInfos();
    return rates.size() == 0 ? RateInfo() : rates.getItems().front();
}

// Clearing and appending would leave the rates empty if the append failed: the one step
// that replaces them either holds exactly the new rate or leaves the old rates in place.
void RootIOPortInformation::Impl::setRateInfo(const RateInfo& rate)
{
    qf::zero::PrimitiveSequence<RateInfo> replacement(qf::zero::ModelElement::CollectionPrivateTag{}, nullptr, nullptr);
    replacement.push_back(rate);
    getRateInfosMutable().copyValues(replacement);
}

} // namespace ZodovIroInfoRepo
