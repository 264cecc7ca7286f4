#pragma once
// The package library builds with hidden visibility: a class or function belongs to its
// dynamic interface only when its declaration carries CV_API. What a program, the host or a
// platform reaches across the library's boundary carries it: the element classes with their
// nested types, the meta package, the value-type records, the collection templates the
// element classes' signatures name, and the module's entry points. The walkers, the weaving
// and the host-class machinery stay inside the library and need no mark; the tests reach them
// by linking the static parts the library is made of.
#define CV_API __attribute__((visibility("default")))
