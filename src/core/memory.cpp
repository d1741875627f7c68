// The global allocation operators and the memory tracker. This file depends
// on nothing else of the project, so that it can be built on its own.
#include "core/memory.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VSK_OWN_OPERATORS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VSK_OWN_OPERATORS 0
#endif
#endif
#ifndef VSK_OWN_OPERATORS
#define VSK_OWN_OPERATORS 1
#endif

// The bucket count must not be 0. For p = 0x1010 and 2048 buckets: 0x10 * 0x50000 = 0x500000, less
// 0x1010 is 0x4FEFF0, and the remainder is 2032.
std::uint32_t cMemoryTracker::bucketOf(std::uintptr_t p, std::uint32_t buckets) {
  const auto a = static_cast<std::uint32_t>(p);
  return ((a & 0xFFu) * 0x50000u - a) % buckets;
}

bool cMemoryTracker::open(std::uint32_t buckets, std::size_t keyOffset) {
  close(true);
  if (buckets == 0) return false;
  // calloc gives every chain a null head. It also keeps the table out of operator new and delete,
  // the latter of which leads back into this class.
  table_ = static_cast<Record**>(std::calloc(buckets, sizeof(Record*)));
  if (!table_) return false;
  buckets_ = buckets;
  keyOffset_ = keyOffset;
  return true;
}

void cMemoryTracker::close(bool freeRecords) {
  if (!table_) return;
  if (freeRecords) {
    for (std::uint32_t b = 0; b < buckets_; ++b) {
      for (Record* r = table_[b]; r;) {
        // The link is read before the record is freed, because it lives in the record.
        Record* next = r->next;
        std::free(r);
        r = next;
      }
    }
  }
  std::free(table_);
  table_ = nullptr;
  buckets_ = 0;
}

// Walks one chain and leaves in `previous` the record before the match, or null when the match
// heads the chain; deallocate() needs it to unlink. Without a table `bucket` is not set.
cMemoryTracker::Record* cMemoryTracker::find(std::uintptr_t p, std::uint32_t& bucket, Record*& previous) const {
  previous = nullptr;
  if (!table_) return nullptr;
  bucket = bucketOf(p, buckets_);
  for (Record* r = table_[bucket]; r; previous = r, r = r->next) {
    if (r->key == static_cast<std::uint32_t>(p)) return r;
  }
  return nullptr;
}

void cMemoryTracker::deallocate(void* p, bool /*isArray*/) {
  // With no block registered (liveCount_ 0) a release is a plain free: the
  // registry has no record to look up. start() sets the counters before it
  // switches tracking on, so a release that sees tracking on reads them set.
  if (!tracking_.load(std::memory_order_acquire) || liveCount_ == 0) {
    std::free(p);
    return;
  }
  if (!p) return;
  std::uint32_t bucket = 0;
  Record* previous = nullptr;
  // A match is unlinked from its neighbour or from the table's slot before its record is freed. A
  // block without a record skips this and is still freed below.
  if (Record* r = find(reinterpret_cast<std::uintptr_t>(p), bucket, previous)) {
    --liveCount_;
    liveBytes_ -= r->bytes;
    (previous ? previous->next : table_[bucket]) = r->next;
    std::free(r);
  }
  std::free(p);
}

void cMemoryTracker::addReportLine(const std::string& line) {
  if (reportClosed_) return;
  report_.push_back(std::string(static_cast<std::size_t>(indent_), '\t') + line);
}

void cMemoryTracker::start() {
  report_.clear();
  reportClosed_ = false;
  indent_ = 0;
  liveCount_ = 0;
  liveBytes_ = 0;
  if (open(2048, 0)) {
    addReportLine("XMEMORY_MANAGER Report -------------------------------------------\n\n");
    // Comes last: the release store pairs with the acquire load in deallocate(), so a thread that
    // sees tracking on also sees the table and the counters. Until then, releases caused by
    // building the report take the plain path.
    tracking_.store(true, std::memory_order_release);
  }
}

void cMemoryTracker::stop() {
  // Tracking goes off first, so that releases made by the lines below no longer look into the
  // table being closed.
  tracking_.store(false);
  close(true);
  // Swapping with an empty vector gives back the report's storage, which clear() would keep.
  std::vector<std::string>().swap(report_);
}

// Never destroyed: operator delete may run after every static destructor.
cMemoryTracker& memoryTracker() {
  alignas(cMemoryTracker) static unsigned char storage[sizeof(cMemoryTracker)];
  // Placement new builds the tracker in the static storage without asking operator new for memory.
  // It happens at the first use, so a release during static initialisation already finds a
  // tracker.
  static cMemoryTracker* const tracker = new (storage) cMemoryTracker();
  return *tracker;
}

namespace vsk {
bool ownAllocationOperators() { return VSK_OWN_OPERATORS != 0; }
}  // namespace vsk

#if VSK_OWN_OPERATORS

namespace {

// malloc(0) may return null, which the callers would take for an exhausted heap; asking for one
// byte avoids that.
void* allocate(std::size_t size) noexcept { return std::malloc(size ? size : 1); }

// A new handler may release memory, so the allocation is tried again after each call to it. The
// loop ends with a block, with bad_alloc when no handler is set, or by whatever the handler itself
// throws.
void* allocateOrThrow(std::size_t size) {
  for (;;) {
    if (void* p = allocate(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
// The nothrow forms try once and return null, without calling the new handler.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* p) noexcept { memoryTracker().deallocate(p, false); }
void operator delete[](void* p) noexcept { memoryTracker().deallocate(p, true); }
void operator delete(void* p, std::size_t) noexcept { memoryTracker().deallocate(p, false); }
void operator delete[](void* p, std::size_t) noexcept { memoryTracker().deallocate(p, true); }
void operator delete(void* p, const std::nothrow_t&) noexcept { memoryTracker().deallocate(p, false); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { memoryTracker().deallocate(p, true); }

#endif
