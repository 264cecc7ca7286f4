// The shared library's own translation unit: everything else comes from the project's
// static parts, linked in whole.
namespace cv_zodoviro_info {
extern const char* const version;
const char* const version = "0.1.0";
} // namespace cv_zodoviro_info
