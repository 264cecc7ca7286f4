// Builds the compile information of a small referenced model, edits it, abandons one edit
// and prints what the record holds afterwards.
//
// The root record gets one output port made from a builder (with its AUTOSAR mapping as a
// child builder and two rates), then two edits: one committed, one abandoned, which the
// framework's change records roll back.
#include "model/all_element_classes.hpp"

#include "framework/values/typed_values.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include "foundation/i18n/utf.hpp"

#include <iostream>
#include <memory>
#include <string>

using namespace ZodovIroInfoRepo;
using qf::zero::Model;
using qf::zero::ModelElement;
using qf::zero::Value;

namespace {

MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }

template <class T>
Value valueOf(const qf::zero::meta::Property& property, const T& datum)
{
    return Value::createPrimitiveValue<T>(property, datum);
}

std::string utf8(const std::u16string& text) { return fl::i18n::ustring_to_utf8(text); }

void print(const char* heading, const OutportInformation& port)
{
    const OutportInformation::Impl& p = *port.impl();
    std::cout << heading << "\n"
              << "  port " << p.getOriginalPortNumber() << " '" << utf8(p.getCompiledSignalLabel()) << "'"
              << ", design range [" << p.getDesignMin() << ", " << p.getDesignMax() << "]\n"
              << "  AUTOSAR port '" << utf8(p.getAutosarInfo().impl()->getPortName()) << "', element '"
              << utf8(p.getAutosarInfo().impl()->getElementName()) << "'\n"
              << "  " << p.getRateInfos().size() << " rate(s), first period " << p.getRateInfo().period << "\n";
}

} // namespace

int main()
{
    Model model = Model::create();
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);

    // The port and its child, described by builders and made in one creation.
    OutportInformation::Builder port;
    port.setOrAdd(pkg().prop_RootIOPortInformation_originalPortNumber, valueOf(pkg().prop_RootIOPortInformation_originalPortNumber, 1u));
    port.setOrAdd(pkg().prop_RootIOPortInformation_compiledSignalLabel,
                  valueOf<std::u16string>(pkg().prop_RootIOPortInformation_compiledSignalLabel, u"speed"));
    port.setOrAdd(pkg().prop_RootIOPortInformation_designMin, valueOf(pkg().prop_RootIOPortInformation_designMin, 0.0));
    port.setOrAdd(pkg().prop_RootIOPortInformation_designMax, valueOf(pkg().prop_RootIOPortInformation_designMax, 250.0));
    for (const double period : {0.01, 0.1}) {
        port.setOrAdd(pkg().prop_RootIOPortInformation_rateInfos,
                      Value::createPrimitiveValue<RateInfo>(pkg().type_RateInfo, RateInfo().setPeriod(period), true));
    }
    std::unique_ptr<ModelElement::Builder> autosar = std::make_unique<AUTOSAROutportInfo::Builder>();
    autosar->setOrAdd(pkg().prop_AUTOSARPortInfo_PortName, valueOf<std::u16string>(pkg().prop_AUTOSARPortInfo_PortName, u"SpeedOut"));
    autosar->setOrAdd(pkg().prop_AUTOSARPortInfo_ElementName, valueOf<std::u16string>(pkg().prop_AUTOSARPortInfo_ElementName, u"value"));
    port.setOrAdd(pkg().prop_OutportInformation_autosarInfo, autosar);

    const OutportInformation made = root.impl()->createIntoOutports(port);
    print("built:", made);

    {
        // A committed edit stays.
        qf::zero::Transaction edit = model.getImpl()->beginTransaction(false);
        made.impl()->setCompiledSignalLabel(u"vehicleSpeed");
        made.impl()->getAutosarInfo().impl()->setElementName(u"speedValue");
        edit.commit();
    }
    {
        // An edit whose transaction ends without commit is rolled back: label, range, rates
        // and the AUTOSAR child come back as they were.
        qf::zero::Transaction abandoned = model.getImpl()->beginTransaction(false);
        made.impl()->setCompiledSignalLabel(u"discarded");
        made.impl()->setDesignMax(-1.0);
        made.impl()->setRateInfo(RateInfo().setPeriod(1.0));
        made.impl()->setAutosarInfo(AUTOSAROutportInfo::create(model));
    }
    print("after one committed and one abandoned edit:", made);

    std::cout << "root holds " << root.impl()->getOutports().size() << " output port(s); the model holds "
              << model.getImpl()->elementCount() << " element(s)\n";
    return 0;
}
