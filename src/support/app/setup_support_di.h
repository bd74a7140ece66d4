#pragma once

#include <memory>
#include <vector>

class LogOutput;

// Registers the support services in `di`, the logger last with `extraLogOutputs` after its own outputs.
void setupSupportDI(std::vector<std::shared_ptr<LogOutput>> extraLogOutputs);
