#pragma once
// The module entry points, for callers inside the process (the host loads them by name).
#include "framework/api.hpp"

extern "C" {
CV_API void TVInitialize_cv_zodoviro_info();
CV_API void TVTerminate_cv_zodoviro_info();
}
