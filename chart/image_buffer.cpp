// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_buffer.h"

#include <cstddef>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

#ifdef __linux__
namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;  // bytes in a huge page on x86-64 and arm64

struct Mapping {
    void* base;
    std::size_t length;  // bytes
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->base, mapping->length);
    delete mapping;
}

}  // namespace
#endif

QImage newImageBuffer(QSize size, QImage::Format format) {
#ifdef __linux__
    const int depth = QImage(1, 1, format).depth();  // bits per pixel
    // Rows are padded to 32 bits. For example, width 3 at 24 bits gives (72 + 31) / 32 = 3 words,
    // which is 12 bytes.
    const qsizetype stride = ((qsizetype(size.width()) * depth + 31) / 32) * 4;  // bytes, 32-bit aligned
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    // An empty size or a format without a depth falls back to an ordinary QImage.
    if (size.isEmpty() || depth <= 0) {
        return QImage(size, format);
    }
    // One extra huge page lets the start be rounded up to a huge-page boundary while still leaving
    // the full bytes.
    const std::size_t length = bytes + HugePage;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        return QImage(size, format);
    }
    // Rounds base up to the next multiple of HugePage. For example, 0x1000 becomes 0x200000.
    auto* aligned = reinterpret_cast<uchar*>(
        (reinterpret_cast<std::uintptr_t>(base) + HugePage - 1) & ~std::uintptr_t(HugePage - 1));
    madvise(aligned, bytes, MADV_HUGEPAGE);  // advice only: plain pages work as well
    // The image does not own the memory. When it is released, unmap frees the whole mapping from
    // the unaligned base, then frees the Mapping itself.
    return QImage(aligned, size.width(), size.height(), stride, format, unmap, new Mapping{base, length});
#else
    return QImage(size, format);
#endif
}
