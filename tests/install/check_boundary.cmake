# Which shared library defines what: the library's own types are compiled into the package
# library, and the stand-in library keeps only what the platform provides. The package library
# exports only its API, so what it defines is read from its whole symbol table.
include(${CMAKE_CURRENT_LIST_DIR}/defined_symbols.cmake)

defined_symbols(${PACKAGE} package_symbols DEMANGLED ALL)
defined_symbols(${STANDIN} standin_symbols DEMANGLED)

# The library's: the package description, the enumeration classes' parts, the class-info
# base, the plain-function method, the method attribute value, the property descriptor
# base, the zero-filled allocation with its exhausted-memory exception and the collection
# protocol's default bodies.
set(library_own
  "qf::zero::tvi::EmptyParentPackage::EmptyParentPackage("
  "qf::zero::tvi::EmptyParentPackage::registerPackage("
  "qf::zero::tvi::storageClassOf("
  "qf::zero::tvi::Ctor<"
  "qf::zero::tvi::QF0EnumInfo<"
  "qf::zero::tvi::QF0EnumValueInfo<"
  "kobj::factory::KobjFactoryClassInfo::"
  "kobj::factory::MethodImpl::create("
  "kobj::factory::MethodImpl::invoke("
  "kobj::factory::MethodAttributes::"
  "kobj::factory::impl::PropertyImplBase::"
  "kobj::allocateZeroFilled("
  "foundation::core::except::detail::bad_alloc_impl::bad_alloc_impl("
  "foundation::core::except::detail::bad_alloc_impl::~bad_alloc_impl("
  "foundation::core::except::detail::bad_alloc_impl::what("
  "qf::zero::ReferenceCollection::copyContents("
  "qf::zero::ReferenceCollection::genericAdd("
  "qf::zero::ReferenceCollection::genericRemove("
  "qf::zero::ReferenceCollection::getAllValuesAndProxies("
  "qf::zero::ReferenceCollection::getGenericInterface("
  "qf::zero::ReferenceCollection::basicAddWithProxy("
  "kobj::factory::Marshaler<kobj::factory::DataTypePolicy>::copier<")
# Defined by the package, and by it alone (an instantiated template may be left out where
# nothing in the package needs its member).
set(package_must
  "qf::zero::tvi::EmptyParentPackage::registerPackage("
  "qf::zero::tvi::storageClassOf("
  "kobj::factory::MethodImpl::create("
  "kobj::factory::MethodAttributes::isLocked("
  "kobj::factory::impl::PropertyImplBase::PropertyImplBase("
  "kobj::allocateZeroFilled("
  "foundation::core::except::detail::bad_alloc_impl::~bad_alloc_impl("
  "qf::zero::ReferenceCollection::basicAddWithProxy(")
# The platform's: the framework's marshaler registrar, its marshalers of the standard
# primitive types, the host's registry and the foundation library's internal
# exhausted-memory exception.
set(platform_own
  "qf::zero::tvi::registerStandardMarshalers("
  "foundation::core::except::detail::bad_alloc_impl::internal::what("
  "qf::zero::tvi::EmptyParentPackage::Registrar::registerTypeMarshaler("
  "qf::zero::tvi::MetaMarshalerRegistry::getInstance("
  "kobj::factory::basic::BindingRegistry::remove(")

# Marshalers of the standard primitive types the package must not bring along.
set(package_never
  "StandardMarshaler<"
  "PrimitiveValueMarshaler<")

set(faults "")
foreach(symbol IN LISTS package_never)
  string(FIND "${package_symbols}" "${symbol}" at)
  if(NOT at EQUAL -1)
    string(APPEND faults "\n  the package library defines ${symbol}")
  endif()
endforeach()
foreach(symbol IN LISTS library_own)
  string(FIND "${standin_symbols}" "${symbol}" at)
  if(NOT at EQUAL -1)
    string(APPEND faults "\n  the stand-in library defines ${symbol}")
  endif()
endforeach()
foreach(symbol IN LISTS package_must)
  string(FIND "${package_symbols}" "${symbol}" at)
  if(at EQUAL -1)
    string(APPEND faults "\n  the package library does not define ${symbol}")
  endif()
endforeach()
foreach(symbol IN LISTS platform_own)
  string(FIND "${standin_symbols}" "${symbol}" in_standin)
  string(FIND "${package_symbols}" "${symbol}" in_package)
  if(in_standin EQUAL -1 OR NOT in_package EQUAL -1)
    string(APPEND faults "\n  ${symbol} must be defined by the stand-in library only")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the two libraries are cut in the wrong place:${faults}")
endif()
