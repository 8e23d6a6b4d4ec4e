#pragma once

#include <QRect>
#include <algorithm>
#include <vector>

namespace kdsp::graph {

// Where a picture was drawn on: in each row and each band of columns, the
// stretch from the leftmost pixel drawn to the rightmost. The bands keep a
// curve that crosses a row twice, far apart, from marking all between.
class DrawnSpans {
public:
    // Nothing drawn on a picture of `width` x `height` pixels.
    void reset(int width, int height);
    // The pixels of `area` that lie in the picture.
    void mark(QRect area);
    // Adds the spans of `other` to these and empties it.
    void take(DrawnSpans& other);
    // Calls `visit(y, left, right)` for every stretch, both ends drawn,
    // row by row from the top, and forgets them.
    template <typename Visit> void drain(Visit visit);

private:
    static constexpr int BandWidth = 256;

    std::size_t at(int y, int band) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(bands_) +
               static_cast<std::size_t>(band);
    }

    int width_ = 0;
    int height_ = 0;
    int bands_ = 0;
    std::vector<int> left_; // by row, then band; left > right where none
    std::vector<int> right_;
    int top_ = 0; // the rows with any, top > bottom where none
    int bottom_ = -1;
};

template <typename Visit> void DrawnSpans::drain(Visit visit) {
    for (int y = top_; y <= bottom_; ++y) {
        for (int band = 0; band < bands_; ++band) {
            const std::size_t i = at(y, band);
            if (left_[i] > right_[i])
                continue;
            visit(y, left_[i], right_[i]);
            left_[i] = width_;
            right_[i] = -1;
        }
    }
    top_ = 0;
    bottom_ = -1;
}

} // namespace kdsp::graph
