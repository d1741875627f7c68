/*
 * Hands out the installed presentation, else a static headless one.
 */
#include "platform/presentation.h"

#include <atomic>

#include "core/fatal.h"
#include "core/format.h"

namespace vsk {
namespace {
Presentation g_headless;
std::atomic<Presentation*> g_current{nullptr};
}  // namespace

Presentation& presentation() {
  // Loaded once, so a concurrent reset cannot null it after the test.
  Presentation* p = g_current.load();
  return p ? *p : g_headless;
}

// Not owned: p must outlive its installation.
void setPresentation(Presentation* p) { g_current.store(p); }

void Presentation::progress(int percent) { logLine(format(" Progress = %i%%", percent)); }

}  // namespace vsk
