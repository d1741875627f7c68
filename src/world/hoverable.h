#pragma once
// Sea nodes and other map objects draw their own hover boxes through cHoverable.
#include "platform/hoverable.h"
