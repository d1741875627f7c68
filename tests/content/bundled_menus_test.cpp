// The bundled scenarios in the menus' lists.
#include "content/content_fixture.h"

namespace {
}  // namespace
