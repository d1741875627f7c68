/*
 * Finds and selects rows in the current list menu, pumps frames while a condition is pending, and
 * filters log lines for faults. Row lookups all start from the current menu, so a cListMenu must
 * be open first.
 */
#include "content/content_fixture.h"

#include <chrono>
#include <thread>

#include "gui/list_box.h"

namespace vsk::test {

CDXUTListBox* ContentTest::list() const {
  auto* m = dynamic_cast<cListMenu*>(currentMenu());
  return m ? static_cast<CDXUTListBox*>(m->dialog().getControlById(cListMenu::kList)) : nullptr;
}

std::vector<std::wstring> ContentTest::rowNames() const {
  std::vector<std::wstring> out;
  CDXUTListBox* l = list();
  // Without a list the result is empty, so selectRow returns false before it dereferences list().
  for (int i = 0; l && i < l->getSize(); ++i)
    out.push_back(l->getItem(i)->texts.empty() ? L"" : l->getItem(i)->texts[0]);
  return out;
}

bool ContentTest::selectRow(std::wstring_view name) const {
  const std::vector<std::wstring> names = rowNames();
  // With duplicate names the first row wins.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      list()->selectItem(static_cast<int>(i), false);
      list()->dialog()->sendEvent(EVENT_LISTBOX_SELECTION, true, list());
      return true;
    }
  return false;
}

bool ContentTest::waitFor(const std::function<bool()>& predicate, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (predicate()) return true;
    ui->runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The last frame or sleep may have outlasted the deadline, so the predicate gets one final
  // check; with ms = 0 it is still tested once.
  return predicate();
}

// Matching is case-sensitive, and a line with several markers is kept once.
std::vector<std::string> faultLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find("[FAILED]") != std::string::npos || l.find("ERROR") != std::string::npos ||
        l.find("WARNING") != std::string::npos)
      out.push_back(l);
  return out;
}

}  // namespace vsk::test
