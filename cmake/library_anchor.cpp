// A shared library's own translation unit: everything else comes from the project's static
// parts, linked in whole. Each library names its version after itself (CV_LIBRARY_NAME), so
// that the two libraries, loaded together, define no symbol twice.
#define CV_VERSION_SYMBOL_(library) library##_version
#define CV_VERSION_SYMBOL(library) CV_VERSION_SYMBOL_(library)

namespace cv_zodoviro_info {
extern const char* const CV_VERSION_SYMBOL(CV_LIBRARY_NAME);
const char* const CV_VERSION_SYMBOL(CV_LIBRARY_NAME) = "0.1.0";
} // namespace cv_zodoviro_info
