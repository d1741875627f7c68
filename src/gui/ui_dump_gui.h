#pragma once
// The visible controls of a toolkit dialog for the developer's screen dump
// (framework/ui_dump.h): every control with its screen rectangle, whether
// it is enabled and its text; the tabs of tab frames and the visible rows
// of list boxes.
#include "framework/ui_dump.h"

class CDXUTDialog;

void describeGuiDialog(const CDXUTDialog& dialog, vsk::UiDump& dump);
