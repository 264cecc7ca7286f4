#pragma once
// The port classes as rows of a table, shared by the port tests.
#include "../record_support.hpp"

#include "framework/element/builder_operations.hpp"
#include "qf0/ids/uuid_text.hpp"

namespace ports_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;
using qf::zero::ProxyId;

// A port class as a row, with a maker of its proxies.
struct PortClass : ClassRow {
    std::function<ModelElement(const Model&, const ProxyId&)> proxy;
};

template <class C>
PortClass row(std::string name, unsigned long n)
{
    return {model_test::row<C>(std::move(name), n),
            [](const Model& m, const ProxyId& id) { return ModelElement(cv::element::createProxy<C>(m, id)); }};
}

// The identity a proxy of `target` in its own model carries.
inline ProxyId idOf(const ModelElement& target)
{
    return ProxyId{qf::zero::ElementId{qf::zero::uuidToText(target.getImpl()->getUuid()), u""}, boost::none};
}

// A proxy of class C standing for `target`.
template <class C>
C proxyOf(const Model& model, const ModelElement& target)
{
    return cv::element::createProxy<C>(model, idOf(target));
}

// A proxy of class C that no element of the model answers.
template <class C>
C unresolvedProxy(const Model& model)
{
    return cv::element::createProxy<C>(model, ProxyId{qf::zero::ElementId{u"not loaded", u""}, boost::none});
}

inline std::vector<PortClass> portClasses()
{
    return {row<AUTOSARPortInfo>("AUTOSARPortInfo", 2), row<AUTOSARInportInfo>("AUTOSARInportInfo", 3),
            row<AUTOSAROutportInfo>("AUTOSAROutportInfo", 4), row<DataPortGroup>("DataPortGroup", 5),
            row<FcnCallPortGroup>("FcnCallPortGroup", 35), row<GrCompIOPortMaps>("GrCompIOPortMaps", 1),
            row<HierCondInfo>("HierCondInfo", 2), row<IRTSideIOPortGroup>("IRTSideIOPortGroup", 7),
            row<InportInformation>("InportInformation", 31), row<InputDataEventsInfo>("InputDataEventsInfo", 4),
            row<NameIntVectAssociation>("NameIntVectAssociation", 2), row<NameToPortGroupIdxVectMap>("NameToPortGroupIdxVectMap", 1),
            row<OutportInformation>("OutportInformation", 58), row<PortGroupsRequireSameRate>("PortGroupsRequireSameRate", 3),
            row<QualifiedFunctionName>("QualifiedFunctionName", 2), row<RateSpec>("RateSpec", 2),
            row<RootIOPortInformation>("RootIOPortInformation", 24), row<SigNameEMVCEAssociation>("SigNameEMVCEAssociation", 2),
            row<SigNameEMVCEInfo>("SigNameEMVCEInfo", 1), row<CvDimsRuleTerm>("CvDimsRuleTerm", 1)};
}

// The port classes as the rows every record class's suite takes.
inline std::vector<ClassRow> portRows()
{
    const std::vector<PortClass> ports = portClasses();
    return {ports.begin(), ports.end()};
}

} // namespace ports_test
