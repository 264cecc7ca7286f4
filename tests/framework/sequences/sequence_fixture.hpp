#pragma once
// Everything a sequence test starts from.
#include "fixture_elements.hpp"
#include "sequence_probes.hpp"
#include "table_cases.hpp"
