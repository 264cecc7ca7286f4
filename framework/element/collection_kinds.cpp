#include "framework/element/collection_kinds.hpp"

namespace cv::element {

#define CV_ELEMENT_VALUE_LIST(Coll) template struct ValueListOps<Coll>;
CV_ELEMENT_VALUE_LISTS(CV_ELEMENT_VALUE_LIST)
#undef CV_ELEMENT_VALUE_LIST

} // namespace cv::element
