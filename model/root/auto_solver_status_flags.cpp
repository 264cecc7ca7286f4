// The derived solver flags are the stored ones under another name, with all of the stored
// property's setter behaviour.
#include "model/root/ZodovIroInfoRoot.hpp"

namespace ZodovIroInfoRepo {

unsigned int ZodovIroInfoRoot::Impl::getAutoSolverStatusFlags() const { return getSolverStatusFlags(); }

void ZodovIroInfoRoot::Impl::setAutoSolverStatusFlags(const unsigned int& value) { setSolverStatusFlags(value); }

} // namespace ZodovIroInfoRepo
