#pragma once
// What the scripts over proxy-aware collections share: resolving proxies one of the ways the
// framework does, and the raw members offered an element of another class.
#include "fuzz_script.hpp"

#include "qf0/element/model_element.hpp"

#include <fuzzer/FuzzedDataProvider.h>

namespace fuzz_resolution {

// Resolves the collection's proxies one way, chosen by the input: the holder's resolving
// getter (`read`), the local pass, the lookup of `element` or the replacement of its proxy.
// Inside a transaction that is then abandoned, a resolution that linked its element is taken
// back with the link: the proxy waits again where it was.
template <class Collection, class Read>
void resolve(FuzzedDataProvider& input, Collection& collection, Read&& read,
             const qf::zero::ModelElement& element)
{
    const int way = input.ConsumeIntegralInRange<int>(0, 3);
    switch (way) {
    case 0: read(); break;
    case 1: collection.resolveLocal(); break;
    case 2: collection.basicContainsProxyTo(element); break;
    default:
        if (element.getImpl()) {
            collection.replaceProxy(element, 0);
        }
        break;
    }
}

// The raw members read nothing of an element of another class: the add is refused and the
// remove finds nothing, and neither changes anything.
template <class Collection, class Unchanged>
void offerStranger(Collection& collection, const qf::zero::ModelElement& stranger, Unchanged&& unchanged)
{
    FUZZ_REQUIRE(fuzz_script::step(false, [&] { collection.basicAdd(stranger); }, unchanged) ==
                 fuzz_script::Outcome::refused);
    collection.basicRemove(stranger);
    FUZZ_REQUIRE(unchanged());
}

} // namespace fuzz_resolution
