// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

// The error of every list position outside 0 to count - 1.
class EListError : public std::out_of_range {
public:
  explicit EListError(int aIndex);
  int Index() const { return oIndex; }

private:
  int oIndex;
};

// An ordered list that owns its elements: appending hands the element over, and clearing or
// destroying the list destroys the elements first to last.
template <typename T>
class TObjectList {
public:
  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  // Destroys the elements as the base list does; a subclass has no index left to keep by then.
  virtual ~TObjectList() { TObjectList::Clear(); }

  int Count() const { return static_cast<int>(oItems.size()); }
  T* Items(int aIndex) const {
    if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
    return oItems[static_cast<size_t>(aIndex)].get();
  }
  T* operator[](int aIndex) const { return Items(aIndex); }
  // Virtual, so that a list with indexes keeps them also when it is filled through this class.
  virtual T* Add(std::unique_ptr<T> aItem) {
    oItems.push_back(std::move(aItem));
    return oItems.back().get();
  }
  virtual void Clear() {
    for (auto& lItem : oItems) lItem.reset();
    oItems.clear();
  }
  // Room for aCount elements, so that a list filled to a known size holds no spare slots.
  void Reserve(int aCount) { oItems.reserve(static_cast<size_t>(aCount)); }
  auto begin() const { return oItems.begin(); }
  auto end() const { return oItems.end(); }

protected:
  std::vector<std::unique_ptr<T>> oItems;
};
