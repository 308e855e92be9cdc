// An array of 80-bit reals that starts on a cache line (64 bytes), for work
// arrays that threads write side by side: a thread that writes its own lines
// never makes another thread's copies of them stale.
#pragma once

#include <cstddef>
#include <new>

#include "common/extended.h"

class LineAlignedArray {
 public:
  static constexpr size_t kLineBytes = 64;
  static constexpr size_t kPerLine = kLineBytes / sizeof(Ext);  // elements a line

  LineAlignedArray() = default;
  ~LineAlignedArray() { Release(); }
  LineAlignedArray(const LineAlignedArray&) = delete;
  LineAlignedArray& operator=(const LineAlignedArray&) = delete;

  // Given a count of elements; makes the array that long (contents
  // unspecified until written).
  void Resize(size_t count) {
    Release();
    if (count == 0) return;
    data_ = static_cast<Ext*>(::operator new(count * sizeof(Ext), std::align_val_t{kLineBytes}));
    size_ = count;
  }

  Ext* data() { return data_; }
  size_t size() const { return size_; }

  // Given a count of elements; returns it rounded up to whole lines.
  static size_t WholeLines(size_t count) { return (count + kPerLine - 1) / kPerLine * kPerLine; }

 private:
  void Release() {
    if (data_) ::operator delete(data_, std::align_val_t{kLineBytes});
    data_ = nullptr;
    size_ = 0;
  }
  Ext* data_ = nullptr;
  size_t size_ = 0;
};
