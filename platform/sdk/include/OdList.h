#pragma once

#include <list>

// The SDK's list, used first in, first out: push_back to add, front and pop_front to take.
template <class T>
class OdList : public std::list<T>
{
public:
  using std::list<T>::list;
};
