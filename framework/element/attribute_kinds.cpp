#include "framework/element/attribute_kinds.hpp"

namespace cv::element {

// The typed setters of generated classes call setAttribute directly: it is made here too.
#define CV_ELEMENT_ATTRIBUTE(T)                                                                                             \
    template struct AttributeOps<T>;                                                                                        \
    template void setAttribute<T>(const PropertyRow&, ElementBase&, const T&);
CV_ELEMENT_PLAIN_TYPES(CV_ELEMENT_ATTRIBUTE)
CV_ELEMENT_OPTIONAL_TYPES(CV_ELEMENT_ATTRIBUTE)
#undef CV_ELEMENT_ATTRIBUTE

namespace {

using HostArrayExtra = AttributeExtra<HostArrayCopy>;

HostArrayCopy& held(const PropertyRow& row, const ElementBase& self) { return at<HostArrayCopy>(&self, row.field); }
HostArrayCopy& saved(const PropertyRow& row, const StorageBase& s) { return at<HostArrayCopy>(&s, row.old); }

Value carry(const PropertyRow& row, kyArray_tag* array)
{
    return Value::createPrimitiveValue<kyArray_tag*>(attributeType(*static_cast<const HostArrayExtra*>(row.extra)), array, true);
}

bool has(const PropertyRow& row, const ElementBase& self) { return held(row, self).get() != nullptr; }
Value get(const PropertyRow& row, const ElementBase& self, const Tag&) { return carry(row, held(row, self).get()); }
void set(const PropertyRow& row, ElementBase& self, const Value& v, const Tag&) { setHostArray(row, self, v.getValue<kyArray_tag*>()); }
void save(const PropertyRow& row, const ElementBase& self, StorageBase& s) { saved(row, s).reset(held(row, self).get()); }
void restore(const PropertyRow& row, ElementBase& self, const StorageBase& s) { held(row, self).reset(saved(row, s).get()); }
bool unchanged(const PropertyRow& row, const StorageBase& s, const ElementBase& self) { return saved(row, s).get() == held(row, self).get(); }
Value oldValue(const PropertyRow& row, const StorageBase& s) { return carry(row, saved(row, s).get()); }
bool take(const PropertyRow& row, const BuilderLevel& b, const Value& v)
{
    at<HostArrayCopy>(b, row.built).reset(v.getValue<kyArray_tag*>());
    return true;
}
void initFrom(const PropertyRow& row, ElementBase& self, const BuilderLevel& b) { held(row, self).reset(builtHostArray(row, b)); }

} // namespace

const PropertyOps hostArrayOps{.has = &has, .get = &get, .set = &set, .save = &save, .restore = &restore, .unchanged = &unchanged,
                               .oldValue = &oldValue, .take = &take, .initFrom = &initFrom};

void setHostArray(const PropertyRow& row, ElementBase& self, const kyArray_tag* array)
{
    refuseProxy(self);
    HostArrayCopy& field = held(row, self);
    if (field.get() == array) {
        return;
    }
    changeInTransaction(self, row.index, [&] { field.reset(array); });
}

const kyArray_tag* builtHostArray(const PropertyRow& row, const BuilderLevel& b)
{
    return bitOf(b, row.index) ? at<HostArrayCopy>(b, row.built).get() : nullptr;
}

} // namespace cv::element
