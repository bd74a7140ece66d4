#pragma once

#include <QString>

// The calling thread's stack, one frame a line, for error logs and boot lines.
QString stackTraceText();
