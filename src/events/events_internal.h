#pragma once
// Helpers shared by the files of the events library (not for other code).
#include <string>
#include <string_view>

#include "events/events.h"

class TiXmlElement;

namespace events_detail {

// A parameter is given when it differs from the unset value.
inline bool isDefined(double v) { return v != kEventUnset; }
inline bool isDefined(int v) { return v != kEventUnsetInt; }

// A double used as an integer, truncated toward zero; false for NaN, the
// infinities and values outside the int range (never converted).
bool toInt(double v, int& out);

// "%.0f"-style text of a parameter for messages.
std::wstring paramText(double v);

// Attribute readers: a leading decimal integer (saturating) or a leading
// decimal floating-point number; false when the attribute is absent or does
// not start with one.
bool readIntAttribute(const TiXmlElement* element, const char* name, int& out);
// The file name of the document holding the node (for messages).
std::wstring documentOf(const TiXmlNode* node);
bool readNumberAttribute(const TiXmlElement* element, const char* name, double& out);
// The attribute's text through resolveText; empty when absent.
std::wstring readTextAttribute(const TiXmlElement* element, const char* name);
// The element's character content through resolveText.
std::wstring readElementText(const TiXmlElement* element);

// Operand and effect records from their elements (the load's reading).
void readOperand(const TiXmlElement* element, sEventOperand& operand);
void readComparison(const TiXmlElement* expression, sEventComparison& comparison);
void readEffect(const TiXmlElement* element, sEventEffect& effect);

// Whether the markup nests no deeper than `limit` elements.
bool xmlDepthWithin(std::string_view xml, int limit);

// Index of a name in the condition-method table, -1 when unknown.
int conditionMethodIndex(std::wstring_view name);
int effectMethodIndex(std::wstring_view name);

}  // namespace events_detail
