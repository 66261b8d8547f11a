// Core: the engine's pools mark the blocks they hold free as poisoned, so that the address
// sanitizer catches a stale pointer into one; in other builds the marks are nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CANDYBOX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANDYBOX_ASAN 1
#endif
#endif

#ifdef CANDYBOX_ASAN
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif
