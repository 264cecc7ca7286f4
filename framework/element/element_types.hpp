#pragma once
// What a generated element class header needs: handles, builders, the collection
// templates its fields hold and the values its attributes take.
#include "framework/element/host_array_copy.hpp"
#include "framework/element/saved_containment.hpp"
#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/primitives/primitive_sequence.hpp"
#include "framework/primitives/primitive_set.hpp"
#include "framework/sequences/element_sequence.hpp"
#include "framework/sets/unordered_element_set.hpp"
#include "framework/values/enumerations.hpp"
#include "framework/values/rate_info.hpp"
#include "framework/values/service_port_key.hpp"

#include "qf0/element/builder.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/model/model.hpp"

#include <boost/optional.hpp>
#include <boost/uuid/uuid.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
