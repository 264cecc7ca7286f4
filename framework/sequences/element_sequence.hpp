#pragma once
// The ordered element collection, whole: include this header to use ElementSequence.
#include "framework/sequences/element_sequence_class.hpp"
#include "framework/sequences/element_sequence_editing.hpp"
#include "framework/sequences/element_sequence_lookup.hpp"
