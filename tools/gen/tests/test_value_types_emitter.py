"""The value-type records follow their description: a program built from the emitted
record checks its fields, defaults, setters, equality, orders and hash."""

import tempfile
import unittest
from pathlib import Path

from metagen import names
from metagen.emitters import value_types
from tests.compiler import build_and_run, needs_compiler
from tests.tiny import EmitterCase

# Tiny's Pair: first (Integer, default "0"), second (String, default none).
CHECK = r"""
#include "framework/values/pair.hpp"

#include "framework/values/hash_combine.hpp"

#include <cstdio>
#include <set>
#include <type_traits>

#define CHECK(condition) do { if (!(condition)) { std::printf("failed: %s\n", #condition); return 1; } } while (0)

int main()
{
    using Tiny::Pair;
    static_assert(std::is_same_v<decltype(Pair::first), int>);
    static_assert(std::is_same_v<decltype(Pair::second), std::u16string>);
    static_assert(qf::zero::values::kRecordFieldCount<Pair> == 2);
    const Pair zero;
    CHECK(zero.first == 0 && zero.second.empty());
    Pair p;
    CHECK(&p.setFirst(2).setSecond(u"b") == &p);
    CHECK(p.first == 2 && p.second == u"b");
    CHECK(p == Pair().setFirst(2).setSecond(u"b"));
    CHECK(p != zero);
    // first decides before second
    CHECK(Pair().setFirst(1).setSecond(u"z").compareWith(Pair().setFirst(2).setSecond(u"a")) == -1);
    CHECK(Pair().setSecond(u"b").compareWith(Pair().setSecond(u"a")) == 1);
    CHECK(Pair().setFirst(1) < Pair().setFirst(2));
    CHECK((std::set<Pair>{p, p, zero}.size() == 2));
    std::uint64_t seed = 0;
    qf::zero::values::hashCombine(seed, std::hash<int>()(2));
    qf::zero::values::hashCombine(seed, std::hash<std::u16string>()(u"b"));
    CHECK(std::hash<Pair>()(p) == seed);
    return 0;
}
"""


@needs_compiler
class ValueTypesEmitterTest(EmitterCase):
    emitter_module = value_types

    def test_emitted_record_behaves_as_described(self):
        with tempfile.TemporaryDirectory() as tmp:
            check = Path(tmp, "check.cpp")
            check.write_text(CHECK)
            record_source = self.out / names.record_files(self.mm.value_type_named("Pair"))[1]
            run = build_and_run([check, record_source], [self.out], Path(tmp, "check"))
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_outputs_name_each_record_and_its_serializer(self):
        self.assertEqual(names.record_files(self.mm.value_type_named("Pair")),
                         ["framework/values/pair.hpp", "framework/values/pair.cpp",
                          "framework/values/pair_datatype_serializer.hpp",
                          "framework/values/pair_datatype_serializer.cpp"])


if __name__ == "__main__":
    unittest.main()
