#pragma once
// The module entry points, for callers inside the process (the host loads them by name).
extern "C" {
void TVInitialize_cv_zodoviro_info();
void TVTerminate_cv_zodoviro_info();
}
