#pragma once
// Shrinks a picture as its rows come: RowScaler folds rows of RGBA pixels,
// given one at a time from the top, into a smaller SDL surface by area
// average, holding only a few rows of sums besides the result.

#include <array>
#include <vector>

struct SDL_Surface;

namespace eng {

// Whether pixels in `format` (an SDL pixel format) are the bytes R, G, B, A
// (0) or B, G, R, A (1) in memory, the two orders the scaler writes; -1 for
// any other layout.
int scalerByteOrder(unsigned format);

// Folds the rows of a picture of sw x sh RGBA pixels, given one at a time
// from the top, into a w x h RGBA32 surface no bigger than the picture:
// each new pixel is the average of the source area it covers, weighted by
// alpha so that transparent pixels lend no colour to the edges (a picture
// known to be opaque skips the weighting: same result, less work). Besides
// the result it holds two rows of sums, so a picture of any height costs a
// few rows of memory.
class RowScaler {
 public:
  // `format` is RGBA32 or BGRA32 (see scalerByteOrder), whose bytes the
  // scaler writes (`bgra` for the second).
  RowScaler(int sw, int sh, int w, int h, bool opaque, unsigned format, bool bgra);
  ~RowScaler();
  RowScaler(const RowScaler&) = delete;
  RowScaler& operator=(const RowScaler&) = delete;

  bool ok() const { return dst_ != nullptr; }

  // Source row `y` (rows come in order, 4 bytes a pixel).
  void row(int y, const unsigned char* src);

  // The finished surface; the scaler lets go of it. Rows the source was
  // short of stay clear.
  SDL_Surface* take();

 private:
  // For each new column (row) i, the source columns [first, first + count)
  // it covers, and by how much: weights[at + k] for the k-th of them.
  struct Spans {
    std::vector<int> first, count, at;
    std::vector<float> weights;
  };
  static Spans spans(int from, int to, double f);
  static void addRow(float* __restrict to, const float* __restrict from, float weight, int pixels);
  template <bool kOpaque>
  void across(const unsigned char* src);
  void finish(int i);

  int sw_, w_, h_;
  double fx_, fy_;
  bool opaque_, bgra_;
  bool copy_ = false;
  SDL_Surface* dst_ = nullptr;
  Spans cols_, rows_;
  std::vector<float> row_;   // the source row in floats, premultiplied
  std::vector<float> line_;  // the source row scaled across
  std::array<std::vector<float>, 2> acc_;
  float norm_ = 1.0f;
  int next_ = 0;  // the first new row not finished yet
};

}  // namespace eng
