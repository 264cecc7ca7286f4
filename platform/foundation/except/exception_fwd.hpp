#pragma once
// The exception class template of the foundation library. Its shapes are defined where
// they are used: the one that carries a message (Std = std::exception) by the library
// that raises messages, the exhausted-memory one in
// "foundation/except/internal_bad_alloc_exception.hpp".
namespace foundation::core::except {

// M: the message type, or the interface for exceptions that carry no message.
// Std: the standard exception the class also is. Extra: always void.
template <class M, class Std, class Extra>
class Exception;

} // namespace foundation::core::except
