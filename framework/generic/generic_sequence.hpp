#pragma once
// The generic view of an element sequence: what reflection and the host bindings use to read
// and edit an ordered containment knowing neither its element class T nor its owner. Every
// element given is admitted against T first; the sequence's own rules then do the work, so
// the change bracket, the containment links, uniqueness and the membership filter stay
// theirs. Each position given is checked against the sequence before it is used. None of
// that depends on T: the body is GenericSequenceCore, compiled once, working on the
// sequence's untyped core.
//
// Include this header, not element_sequence.hpp alone, wherever a sequence is constructed:
// the sequence's constructor makes its view through the `newGenericView` defined here.
#include "framework/generic/generic_positions.hpp"
#include "framework/generic/generic_sequence_core.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sequences/sequence_position.hpp"

#include "qf0/collections/generic_collection_interface.hpp"

namespace qf::zero {

template <class T>
class ElementSequence<T>::GenericSequence : public GenericSequenceCore {
public:
    explicit GenericSequence(ElementSequence& sequence) noexcept : GenericSequenceCore(sequence.core()) {}
};

template <class T>
GenericCollectionInterface* ElementSequence<T>::newGenericView(ElementSequence& sequence)
{
    return new GenericSequence(sequence);
}

} // namespace qf::zero
