#pragma once
// The program's own global allocation operators (memory.cpp) and the memory
// tracker every release goes through.
//
// operator new is a plain malloc; it throws std::bad_alloc when the heap is
// exhausted (new (std::nothrow) gives null instead). operator delete and
// delete[] hand the block to cMemoryTracker::deallocate, which frees it.
// Nothing is ever registered with the tracker, so every release ends in free
// and the report holds only its header.
//
// In builds with AddressSanitizer the operators are left to the sanitizer
// (which must see new and delete to check their pairing); the tracker is the
// same in both.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cMemoryTracker {
 public:
  struct Record {
    std::uint32_t key;  // the block address (low 32 bits), first in the record
    Record* next;
    std::size_t bytes;
    bool isArray;
  };

  // The bucket of a block address: ((p & 0xFF) * 0x50000 - p) mod buckets,
  // in 32-bit unsigned arithmetic.
  static std::uint32_t bucketOf(std::uintptr_t p, std::uint32_t buckets);

  // Opens the registry; false when the bucket array cannot be allocated.
  bool open(std::uint32_t buckets, std::size_t keyOffset);
  // Closes the registry, freeing the records when asked.
  void close(bool freeRecords);

  // Frees the block (null does nothing); a registered block also lowers the
  // live counters and loses its record.
  void deallocate(void* p, bool isArray);

  // Start-up: clears the report, opens 2048 buckets, adds the report header
  // and switches tracking on (off when the registry cannot be opened).
  void start();
  // Exit: tracking off, registry closed, report freed.
  void stop();

  bool tracking() const { return tracking_.load(std::memory_order_relaxed); }
  const std::vector<std::string>& report() const { return report_; }
  std::size_t liveCount() const { return liveCount_; }
  std::size_t liveBytes() const { return liveBytes_; }
  std::uint32_t bucketCount() const { return buckets_; }

  // Adds a report line with the current indent (no line once closed).
  void addReportLine(const std::string& line);

 private:
  Record* find(std::uintptr_t p, std::uint32_t& bucket, Record*& previous) const;

  std::atomic<bool> tracking_{false};  // read by both threads on every release
  Record** table_ = nullptr;
  std::uint32_t buckets_ = 0;
  std::size_t keyOffset_ = 0;
  std::vector<std::string> report_;
  int indent_ = 0;
  bool reportClosed_ = false;
  std::size_t liveCount_ = 0;
  std::size_t liveBytes_ = 0;
};

// The process-wide tracker; started and stopped with the core services.
cMemoryTracker& memoryTracker();

namespace vsk {
// Whether this build replaces the global allocation operators.
bool ownAllocationOperators();
}  // namespace vsk
