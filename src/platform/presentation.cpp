#include "platform/presentation.h"

#include <atomic>

namespace vsk {
namespace {
Presentation g_headless;
std::atomic<Presentation*> g_current{nullptr};
}  // namespace

Presentation& presentation() {
  Presentation* p = g_current.load();
  return p ? *p : g_headless;
}

void setPresentation(Presentation* p) { g_current.store(p); }

}  // namespace vsk
