"""The value layer's generated enumerations follow the description's [[enum]] tables."""

import re
import unittest

from metagen import names
from metagen.emitters import package_types
from tests.tiny import EmitterCase


class PackageTypesEmitterTest(EmitterCase):
    emitter_module = package_types

    def test_every_literal_keeps_its_value(self):
        text = self.read(names.ENUMERATIONS)
        for e in self.mm.enums:
            block = re.search(rf"enum class {e.name} : std::int32_t {{(.*?)}};", text, re.S).group(1)
            self.assertEqual(re.findall(r"(\w+) = (\d+),", block), [(lit.name, str(lit.value)) for lit in e.literals])

    def test_each_enumeration_and_value_type_has_its_registry_name(self):
        text = self.read(names.REGISTRY_NAMES)
        for t in [*self.mm.enums, *self.mm.value_types]:
            self.assertIn(f'u"{self.mm.package.name}.{t.name}"', text)

    def test_three_serializer_forms_per_enumeration(self):
        text = self.read(names.ENUM_SERIALIZERS)
        instances = re.findall(r"^template class (\w+)<(\w+)::(\w+)>;$", text, re.M)
        self.assertEqual(instances, [(form, self.mm.package.name, e.name) for e in self.mm.enums_in_order()
                                     for form in package_types.SERIALIZER_FORMS])


if __name__ == "__main__":
    unittest.main()
