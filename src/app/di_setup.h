#pragma once

#include "support/utils/async.h"

// Registers every application service in `di`, in start order.
Task<void> setupDI();
