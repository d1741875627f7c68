#pragma once
// The most heap a stretch of code holds at once, for the tests of what a
// reader of a file costs. It is counted through AddressSanitizer's allocation
// hooks (every malloc, new and their frees), so only builds with it can
// count: available() is false elsewhere, and a test skips its figure there.
// The hooks stay installed once a PeakHeap was made (the sanitizer has no
// way to remove them), and count nothing while none is alive.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VSK_PEAK_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VSK_PEAK_HEAP 1
#endif
#endif

#ifdef VSK_PEAK_HEAP
// The sanitizer's own interface (<sanitizer/allocator_interface.h>, which
// not every compiler installs).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace vsk::test {

class PeakHeap {
 public:
  static bool available() {
#ifdef VSK_PEAK_HEAP
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&allocated, &freed) != 0;
    return installed;
#else
    return false;
#endif
  }
  // Counts from here: the blocks allocated less the blocks freed.
  PeakHeap() {
    if (!available()) return;
    state().live = 0;
    state().peak = 0;
    state().on = true;
  }
  ~PeakHeap() { state().on = false; }
  PeakHeap(const PeakHeap&) = delete;
  PeakHeap& operator=(const PeakHeap&) = delete;
  // The most bytes held at once since the start, above what was held then.
  long long peak() const { return state().peak.load(); }

 private:
  struct State {
    std::atomic<bool> on{false};
    std::atomic<long long> live{0}, peak{0};
  };
  static State& state() {
    static State s;
    return s;
  }
#ifdef VSK_PEAK_HEAP
  static void allocated(const volatile void*, std::size_t size) {
    State& s = state();
    if (!s.on.load(std::memory_order_relaxed)) return;
    const long long now = s.live += static_cast<long long>(size);
    long long before = s.peak.load(std::memory_order_relaxed);
    while (now > before && !s.peak.compare_exchange_weak(before, now)) {
    }
  }
  static void freed(const volatile void* p) {
    State& s = state();
    if (!p || !s.on.load(std::memory_order_relaxed)) return;
    s.live -= static_cast<long long>(__sanitizer_get_allocated_size(p));
  }
#endif
};

}  // namespace vsk::test

#undef VSK_PEAK_HEAP
