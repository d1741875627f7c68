#pragma once
// A list of the game that the frame draws from (the unit and fleet lists):
// a std::list whose every change keeps the game lock's rule
// (framework/game_write_check.h), the check naming the list. Reads, copies
// and iteration are the std::list's own.
#include <initializer_list>
#include <list>
#include <utility>

#include "framework/game_write_check.h"

namespace vsk {

template <class T>
class GameList : public std::list<T> {
  using Base = std::list<T>;

 public:
  explicit GameList(const char* what) : what_(what) {}

  GameList& operator=(std::initializer_list<T> values) {
    check();
    Base::operator=(values);
    return *this;
  }

  void push_back(const T& value) {
    check();
    Base::push_back(value);
  }
  void push_front(const T& value) {
    check();
    Base::push_front(value);
  }
  template <class... A>
  decltype(auto) emplace_back(A&&... args) {
    check();
    return Base::emplace_back(std::forward<A>(args)...);
  }
  template <class... A>
  decltype(auto) insert(A&&... args) {
    check();
    return Base::insert(std::forward<A>(args)...);
  }
  template <class... A>
  decltype(auto) erase(A&&... args) {
    check();
    return Base::erase(std::forward<A>(args)...);
  }
  decltype(auto) remove(const T& value) {
    check();
    return Base::remove(value);
  }
  template <class P>
  decltype(auto) remove_if(P pred) {
    check();
    return Base::remove_if(pred);
  }
  template <class... A>
  void splice(A&&... args) {
    check();
    Base::splice(std::forward<A>(args)...);
  }
  template <class... A>
  void sort(A&&... args) {
    check();
    Base::sort(std::forward<A>(args)...);
  }
  void pop_back() {
    check();
    Base::pop_back();
  }
  void pop_front() {
    check();
    Base::pop_front();
  }
  void clear() {
    check();
    Base::clear();
  }

 private:
  void check() const { checkGameWrite(what_); }
  const char* what_;
};

}  // namespace vsk
