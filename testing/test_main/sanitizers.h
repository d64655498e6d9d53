// What the sanitizer a test program is built with changes for its tests.
#pragma once

namespace testing_support {

// GCC says which sanitizer it builds with by macros, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kUnderSanitizer =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kUnderSanitizer = false;
#endif

// AddressSanitizer checks for leaks when a process exits: a child forked from a process with
// threads cannot pass, as the memory those threads hold is reachable from nowhere there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLeaksCheckedAtExit = true;
#elif defined(__has_feature)
inline constexpr bool kLeaksCheckedAtExit = __has_feature(address_sanitizer);
#else
inline constexpr bool kLeaksCheckedAtExit = false;
#endif

// ThreadSanitizer ends a child forked from a process with threads as soon as it starts a thread.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kNoThreadsAfterFork = true;
#elif defined(__has_feature)
inline constexpr bool kNoThreadsAfterFork = __has_feature(thread_sanitizer);
#else
inline constexpr bool kNoThreadsAfterFork = false;
#endif

}  // namespace testing_support
