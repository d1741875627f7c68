#pragma once
// What seeding the auto events repository of a new game needs of the events:
// the automatic events in list order with their options, and a sink that
// takes (event ID, option ID) entries. The events engine implements both.
#include <vector>

struct sAutoEventOptionChoice {
  int optionId = -1;
  int chanceAI = -1;  // -1 when the option gives none
};

struct sAutoEventChoices {
  int eventId = -1;
  std::vector<sAutoEventOptionChoice> options;  // document order
};

class cAutoEventsList {
 public:
  virtual ~cAutoEventsList() = default;
  // The automatic events, in list order.
  virtual std::vector<sAutoEventChoices> automaticEvents() const = 0;
};

class cAutoEventsSink {
 public:
  virtual ~cAutoEventsSink() = default;
  // False when the event is already entered.
  virtual bool add(int eventId, int optionId) = 0;
};
