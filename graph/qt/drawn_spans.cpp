/*
 * Keeps, for each row and each band of 256 columns, the leftmost and rightmost marked column, and
 * the span of rows holding any. mark widens those bounds within each band; take moves another
 * set's marks into this one.
 */
#include "graph/qt/drawn_spans.h"

#include <utility>

namespace kdsp::graph {

void DrawnSpans::reset(int width, int height) {
    width_ = width;
    height_ = height;
    // At least one band, so a zero width still gives each row a cell; a width of 600 gives 3.
    bands_ = std::max((width + BandWidth - 1) / BandWidth, 1);
    const auto cells = static_cast<std::size_t>(height) * static_cast<std::size_t>(bands_);
    // left = width and right = -1 leave every cell empty (left > right) until marked.
    left_.assign(cells, width);
    right_.assign(cells, -1);
    top_ = 0;
    bottom_ = -1;
}

void DrawnSpans::mark(QRect area) {
    area &= QRect(0, 0, width_, height_);
    if (area.isEmpty())
        return;
    const int firstBand = area.left() / BandWidth;
    const int lastBand = area.right() / BandWidth;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int band = firstBand; band <= lastBand; ++band) {
            const std::size_t i = at(y, band);
            // Each band keeps only its own columns: an area over columns 200..300 stores 256..300
            // in band 1.
            left_[i] = std::min(left_[i], std::max(area.left(), band * BandWidth));
            right_[i] = std::min(std::max(right_[i], area.right()), (band + 1) * BandWidth - 1);
        }
    }
    // top_ > bottom_ means no row is marked yet, so the area's rows are taken as they are.
    if (top_ > bottom_) {
        top_ = area.top();
        bottom_ = area.bottom();
    } else {
        top_ = std::min(top_, area.top());
        bottom_ = std::max(bottom_, area.bottom());
    }
}

void DrawnSpans::take(DrawnSpans& other) {
    // With nothing marked here and equal sizes, swapping the storage is enough: `other` gets this
    // set's cells, which hold no marks, and its row range is set back to empty.
    if (top_ > bottom_ && width_ == other.width_ && height_ == other.height_) {
        std::swap(left_, other.left_);
        std::swap(right_, other.right_);
        top_ = std::exchange(other.top_, 0);
        bottom_ = std::exchange(other.bottom_, -1);
        return;
    }
    other.drain([this](int y, int left, int right) { mark(QRect(left, y, right - left + 1, 1)); });
}

} // namespace kdsp::graph
