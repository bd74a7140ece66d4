#include "support/utils/stack_trace.h"

#include <boost/stacktrace.hpp>
#include <sstream>

QString stackTraceText() {
    std::ostringstream out;
    out << boost::stacktrace::stacktrace(1, 64);
    return QString::fromStdString(out.str()).trimmed();
}
