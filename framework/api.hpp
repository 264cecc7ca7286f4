#pragma once
// The package library builds with hidden visibility: a class or function belongs to its
// dynamic interface only when its declaration carries CV_API. What a program, the host or a
// platform reaches across the library's boundary carries it: the element classes with their
// nested types, the meta package, the value-type records, the collection templates the
// element classes' signatures name, and the module's entry points. So does each function
// of the library that the inline code of an installed header calls, since a program compiles
// that code itself: the few untyped helpers under the keyed collections' inserts and the host
// lookups under the self-resolution templates. Where such code would reach deeper into the
// library, the member is defined out of line instead and made once in the library, as the
// collections' explicit instantiations make their members. The walkers, the weaving and the
// host-class machinery stay inside the library and need no mark; the tests reach them by
// linking the static parts the library is made of.
#define CV_API __attribute__((visibility("default")))
