// Laying out large buffers, and giving freed memory back.
#pragma once

#include <cstddef>

namespace tavimor {

/// Asks that the untouched memory of a large buffer (a file's content, a
/// table) be given in large pages where the system has them: a fresh small
/// page costs a fault each, and a large buffer has thousands. Changes no
/// byte; does nothing for a buffer smaller than a large page or where large
/// pages are not to be had.
void adviseLargePages(const void* data, std::size_t size);

/// Has memory freed go back to the system soon: large buffers in their own
/// mappings, whatever was freed before, and one heap for all threads, so
/// that what a reading on a thread frees is not kept for that thread alone.
void returnFreedMemory();

/// Room for size elements (characters) in buffer, laid out at once and asked
/// for in large pages; what buffer holds stays.
template <class Buffer>
void reserveLarge(Buffer& buffer, std::size_t size) {
  if (size <= buffer.capacity()) return;
  buffer.reserve(size);
  adviseLargePages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace tavimor
