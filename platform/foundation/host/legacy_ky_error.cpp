#include "foundation/host/legacy_ky_error.hpp"

#include <mutex>
#include <utility>

#include "foundation/except/i_msg_id_exception.hpp"

namespace matrix::detail {
namespace {

struct HostErrorLog {
    std::mutex mutex;
    std::optional<LegacyKyErrorReport> last;
    std::size_t count = 0;
};

HostErrorLog& hostErrorLog()
{
    static HostErrorLog log;
    return log;
}

} // namespace

void do_legacy_ky_error(const foundation::core::except::IUserException& error)
{
    // Everything that can fail happens before the log is touched.
    LegacyKyErrorReport report;
    report.text = error.what();
    if (const auto* withMessage = dynamic_cast<const foundation::core::except::IMsgIDException*>(&error)) {
        report.id = withMessage->GetID();
        report.message.emplace(withMessage->GetBaseMsgIDObj());
    }
    HostErrorLog& log = hostErrorLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.last = std::move(report);
    ++log.count;
}

std::optional<LegacyKyErrorReport> last_legacy_ky_error()
{
    HostErrorLog& log = hostErrorLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    return log.last;
}

std::size_t legacy_ky_error_count()
{
    HostErrorLog& log = hostErrorLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    return log.count;
}

void reset_legacy_ky_errors()
{
    HostErrorLog& log = hostErrorLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.last.reset();
    log.count = 0;
}

} // namespace matrix::detail
