#include "support/utils/stack_trace.h"

#define BOOST_STACKTRACE_LINK
#include <boost/stacktrace.hpp>
#include <sstream>

QString stackTraceText() {
    std::ostringstream out;
    out << boost::stacktrace::stacktrace(1, 64);
    return QString::fromStdString(out.str()).trimmed();
}
