#pragma once

// LUMENO_UNDER_ASAN is defined in a build with AddressSanitizer (clang's and gcc's spellings).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMENO_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(LUMENO_UNDER_ASAN)
#define LUMENO_UNDER_ASAN 1
#endif
