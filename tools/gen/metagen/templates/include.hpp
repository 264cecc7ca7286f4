#include "${header}"
