#pragma once
// The element class of the compile-information model that other packages hold as a child,
// of the class "ci.Model".
#include "packages/common/foreign_child.hpp"
#include "packages/common/plain_record.hpp"

namespace cv::ci {

class Model : public cv::packages::PlainRecord<Model> {
public:
    using PlainRecord::PlainRecord;
    using Builder = cv::packages::ChildBuilder<Model>;
    using BuilderWrapper = cv::packages::ChildBuilderWrapper;
    static const qf::zero::meta::Class& metaClass();
};

} // namespace cv::ci
