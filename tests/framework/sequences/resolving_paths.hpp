#pragma once
// Every way a sequence resolves, or tries to resolve, the proxy held in one of its slots:
// the reads that resolve in place, the resolution passes, proxy replacement and the
// proxy-containment test.
#include "fixture_elements.hpp"

#include "foundation/except/i_msg_id_exception.hpp"
#include "qf0/errors/framework_error.hpp"

#include <cstddef>
#include <functional>

namespace seqfix {

struct ResolvingPath {
    const char* name;
    // Resolves, or tries to resolve, the proxy held at `slot`, which stands for `target`.
    std::function<void(Sequence&, std::size_t slot, const Child& target)> resolve;
    // Whether the path puts the element in by replacement, which links it as an append does,
    // rather than in place.
    bool replaces = false;
    // Whether the path leaves a proxy into another model alone.
    bool localOnly = false;
};

inline const ResolvingPath resolvingPaths[] = {
    {"IteratorRead", [](Sequence& s, std::size_t slot, const Child&) { *(s.begin() + static_cast<std::ptrdiff_t>(slot)); }},
    {"ReferenceRead", [](Sequence& s, std::size_t slot, const Child&) { static_cast<void>(static_cast<Child>(s[slot])); }},
    {"ValueListing", [](Sequence& s, std::size_t, const Child&) { s.getAllValues(); }},
    {"ResolveAll", [](Sequence& s, std::size_t, const Child&) { s.resolveAll(); }},
    {"ResolveLocal", [](Sequence& s, std::size_t, const Child&) { s.resolveLocal(); }, false, true},
    // The framework's replacement refuses, with one of the library's messages, an element the
    // slot cannot take; what the runtime refuses passes.
    {"ReplaceProxy",
     [](Sequence& s, std::size_t slot, const Child& target) {
         try {
             s.replaceProxy(target, slot);
         } catch (const qf::zero::FrameworkError&) {
             throw;
         } catch (const foundation::core::except::IMsgIDException&) {
         }
     },
     true},
    {"ContainsProxyTo", [](Sequence& s, std::size_t, const Child& target) { s.basicContainsProxyTo(target); }},
};

} // namespace seqfix
