#include "support/utils/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <QFileInfo>
#include <QStringList>
#include <cstdlib>
#include <memory>

namespace {

QString demangled(const char* symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : symbol);
}

}  // namespace

// Names come from the dynamic symbol tables only and each frame carries its module and offset
// ("addr2line -f -C -e <module> <offset>" resolves it offline). Reading the debug information in the
// process instead would keep tens of megabytes for the rest of its life after the first trace.
QString stackTraceText() {
    constexpr int maxFrames = 64;
    void* frames[maxFrames + 1];
    const int count = backtrace(frames, maxFrames + 1);
    QStringList lines;
    for (int i = 1; i < count; ++i) {  // frame 0 is this function
        const auto address = reinterpret_cast<quintptr>(frames[i]);
        QString line = QStringLiteral("#%1 ").arg(i - 1);
        Dl_info info{};
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr) {
            if (info.dli_sname != nullptr) line += demangled(info.dli_sname) + QLatin1Char(' ');
            line += QStringLiteral("(%1+0x%2)")
                        .arg(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName())
                        .arg(address - reinterpret_cast<quintptr>(info.dli_fbase), 0, 16);
        } else {
            line += QStringLiteral("0x%1").arg(address, 0, 16);
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
