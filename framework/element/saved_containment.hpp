#pragma once
// What a storage keeps of a containment's old value: the value, and the mark of its save
// (resolution_record.hpp), which tells the commit which of the property's record came after it.
#include "framework/collections/resolution_record.hpp"

#include "qf0/element/model_element.hpp"

#include <memory>

namespace cv::element {

struct SavedChild {
    qf::zero::ModelElement value;
    qf::zero::resolution_record::SaveMark mark;
};

// The copy is null while the storage saved none (the collection was empty when first changed).
template <class Coll>
struct SavedChildren {
    std::unique_ptr<Coll> copy;
    qf::zero::resolution_record::SaveMark mark;
};

// Every storage that keeps a containment's old value is a recorded one: each generated level
// that saves a containment asserts it where its storage is defined, so that a level on another
// package's base could not save one through this cast.
inline const qf::zero::resolution_record::RecordedStorage& recorded(const qf::zero::ModelElement::Impl::Storage& s) noexcept
{
    return static_cast<const qf::zero::resolution_record::RecordedStorage&>(s);
}

} // namespace cv::element
