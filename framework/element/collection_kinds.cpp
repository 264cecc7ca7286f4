/*
 * Emits the single compiled copy of the value-list operations and collection classes that the
 * header declares extern; without these instantiations, code using them would fail to link.
 */
#include "framework/element/collection_kinds.hpp"

namespace cv::element {

#define CV_ELEMENT_VALUE_LIST(Coll) template struct ValueListOps<Coll>;
CV_ELEMENT_VALUE_LISTS(CV_ELEMENT_VALUE_LIST)
#undef CV_ELEMENT_VALUE_LIST

} // namespace cv::element

// Instantiating a class does not instantiate its bases' members, so the base is named too.
#define CV_ELEMENT_SEQUENCE(E)                                                                                              \
    template class qf::zero::PrimitiveCollection<E, std::vector<E>>;                                                        \
    template class qf::zero::PrimitiveSequence<E>;
#define CV_ELEMENT_SET(E)                                                                                                   \
    template class qf::zero::PrimitiveCollection<E, std::set<E>>;                                                           \
    template class qf::zero::PrimitiveSetBase<E, std::set<E>>;                                                              \
    template class qf::zero::PrimitiveSet<E>;
// Stays outside cv::element, because an explicit instantiation must sit in a namespace enclosing
// its template.
CV_ELEMENT_VALUE_LIST_CLASSES(CV_ELEMENT_SEQUENCE, CV_ELEMENT_SET)
#undef CV_ELEMENT_SEQUENCE
#undef CV_ELEMENT_SET
