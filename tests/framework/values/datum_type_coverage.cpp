// Every datum type and check shape the package's values use, instantiated once, so that a
// change which breaks one of them fails the build rather than the first caller.
#include <set>
#include <string>
#include <vector>

#include "framework/values/typed_values.hpp"
#include "packages/ci/model.hpp"
#include "packages/cvexec_mm_sto/client_data_registry.hpp"

namespace qf::zero {

// Each use forces the full bodies of the four type-erased functions to compile for T. Their
// parameters are void*, so the template argument is what tells one set from another, and it has to
// be spelled out. A type may be listed once: a second explicit instantiation definition of the
// same specialization in a program is ill-formed. The macro ends with its own semicolon, so uses
// are written without one.
#define CV_GENERIC_FUNCTIONS(T)                                                                                       \
    template bool Value::genericComparator<T>(void*, void*);                                                         \
    template unsigned long Value::genericHasher<T>(void*);                                                            \
    template void* Value::genericCloner<T>(void*);                                                                    \
    template void Value::genericDeleter<T>(void*);

// One use with QueueType yields 14 instantiations: four checks, two extractors, and four generic
// functions for each of the two containers. The generic functions of bare R are left out, so a
// type that needs them is also listed singly below. Since std::set<R> uses its default ordering, R
// must work with std::less, which matters for the record types as much as for the enumerations.
#define CV_REGISTRY_SHAPES(R)                                                                                         \
    template void Value::checkCompatible<R>() const;                                                                  \
    template void Value::checkCompatible<boost::optional<R>>() const;                                                 \
    template void Value::checkCompatible<std::vector<R>>() const;                                                     \
    template void Value::checkCompatible<std::set<R>>() const;                                                        \
    template std::vector<Value> Value::typeMapperBasedExtractor<std::vector<R>>(const Value&);                        \
    template std::vector<Value> Value::typeMapperBasedExtractor<std::set<R>>(const Value&);                           \
    CV_GENERIC_FUNCTIONS(std::vector<R>)                                                                              \
    CV_GENERIC_FUNCTIONS(std::set<R>)

// RateInfo and ServicePortKey appear in this list and again under the registry shapes. The two do
// not collide, because the shapes macro expands the generic functions for the vector and the set
// of a type, never for the type itself.
CV_GENERIC_FUNCTIONS(bool)
CV_GENERIC_FUNCTIONS(int)
CV_GENERIC_FUNCTIONS(unsigned int)
CV_GENERIC_FUNCTIONS(unsigned long)
CV_GENERIC_FUNCTIONS(double)
CV_GENERIC_FUNCTIONS(std::string)
CV_GENERIC_FUNCTIONS(std::u16string)
CV_GENERIC_FUNCTIONS(kyArray_tag*)
CV_GENERIC_FUNCTIONS(ZodovIroInfoRepo::RateInfo)
CV_GENERIC_FUNCTIONS(ZodovIroInfoRepo::ServicePortKey)
CV_GENERIC_FUNCTIONS(ModelElement)
CV_GENERIC_FUNCTIONS(cv::ci::Model)
CV_GENERIC_FUNCTIONS(cvexec::mm::sto::ClientDataRegistry)

CV_REGISTRY_SHAPES(ZodovIroInfoRepo::DataClass)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::DenormalBehavior)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::MessagePortType)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::ModelWideEventType)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::QueuePriorityOrder)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::QueueType)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::SolverMode)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::cvSolverType)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::RateInfo)
CV_REGISTRY_SHAPES(ZodovIroInfoRepo::ServicePortKey)

template void Value::checkCompatible<cvtp::mm::core::EventScope>() const;
// The reference is part of the template argument, so this is a different specialization from one
// for the plain collection type. The function has no parameters to deduce from, which is why the
// ampersand must be written here.
template void Value::checkCompatible<AbstractPrimitiveCollection&>() const;
// These three are checked as single values; no optional, vector or set of them is instantiated
// here.
template void Value::checkCompatible<ModelElement>() const;
template void Value::checkCompatible<cv::ci::Model>() const;
template void Value::checkCompatible<cvexec::mm::sto::ClientDataRegistry>() const;

// An explicit instantiation has to repeat the declared signature exactly, here a property followed
// by a const reference to the template argument.
template Value Value::createPrimitiveValue<bool>(const meta::Property&, const bool&);
template Value Value::createPrimitiveValue<int>(const meta::Property&, const int&);
template Value Value::createPrimitiveValue<unsigned long>(const meta::Property&, const unsigned long&);
template Value Value::createPrimitiveValue<double>(const meta::Property&, const double&);
template Value Value::createPrimitiveValue<std::string>(const meta::Property&, const std::string&);
template Value Value::createPrimitiveValue<std::u16string>(const meta::Property&, const std::u16string&);
// With T a pointer, const T& makes the pointer const and not what it points to. Writing const
// kyArray_tag*& instead would match no declaration and fail to compile.
template Value Value::createPrimitiveValue<kyArray_tag*>(const meta::Property&, kyArray_tag* const&);
// T is the whole optional, so these are separate from the plain bool, int and unsigned long
// versions above.
template Value Value::createPrimitiveValue<boost::optional<bool>>(const meta::Property&, const boost::optional<bool>&);
template Value Value::createPrimitiveValue<boost::optional<int>>(const meta::Property&, const boost::optional<int>&);
template Value Value::createPrimitiveValue<boost::optional<unsigned long>>(const meta::Property&,
                                                                           const boost::optional<unsigned long>&);
template Value Value::createPrimitiveValue<ZodovIroInfoRepo::RateInfo>(const meta::Property&, const ZodovIroInfoRepo::RateInfo&);
// The template argument is bool again, but the meta::Type parameter and the trailing bool select
// another overload, so this does not duplicate the property version.
template Value Value::createPrimitiveValue<bool>(const meta::Type&, const bool&, bool);
template Value Value::createPrimitiveValue<int>(const meta::Type&, const int&, bool);
template Value Value::createPrimitiveValue<std::u16string>(const CarriedType&, const std::u16string&, bool);
template Value Value::createElementValue<cv::ci::Model>(const meta::Property&, const cv::ci::Model&);
template Value Value::createElementValue<cvexec::mm::sto::ClientDataRegistry>(const meta::Property&,
                                                                              const cvexec::mm::sto::ClientDataRegistry&);
// A constructor's template arguments cannot be named, so T is deduced as unsigned long from the
// second parameter; changing that parameter's type changes which specialization is built.
template Value::Value(const meta::Type&, const unsigned long&, ValueFlags);

template int Value::getValue<int>() const&;
template unsigned int Value::getValue<unsigned int>() const&;
template unsigned long Value::getValue<unsigned long>() const&;
template std::string Value::getValue<std::string>() const&;
template std::u16string Value::getValue<std::u16string>() const&;
template boost::optional<bool> Value::getValue<boost::optional<bool>>() const&;
template boost::optional<int> Value::getValue<boost::optional<int>>() const&;
template boost::optional<unsigned long> Value::getValue<boost::optional<unsigned long>>() const&;
template ZodovIroInfoRepo::RateInfo Value::getValue<ZodovIroInfoRepo::RateInfo>() const&;
template ZodovIroInfoRepo::ServicePortKey Value::getValue<ZodovIroInfoRepo::ServicePortKey>() const&;
template ModelElement Value::getValue<ModelElement>() const&;
// The ref-qualifier belongs to the signature, so the overloads for expiring values are functions
// of their own and int may appear in both groups.
template int Value::getValue<int>() &&;
template std::string Value::getValue<std::string>() &&;
template std::u16string Value::getValue<std::u16string>() &&;
template boost::optional<int> Value::getValue<boost::optional<int>>() &&;
template ZodovIroInfoRepo::RateInfo Value::getValue<ZodovIroInfoRepo::RateInfo>() &&;
template ModelElement Value::getValue<ModelElement>() &&;
template ZodovIroInfoRepo::RateInfo Value::toNonReflective<ZodovIroInfoRepo::RateInfo>(const void*, const Value&);
template ZodovIroInfoRepo::ServicePortKey Value::toNonReflective<ZodovIroInfoRepo::ServicePortKey>(const void*, const Value&);

#undef CV_REGISTRY_SHAPES
#undef CV_GENERIC_FUNCTIONS

} // namespace qf::zero
