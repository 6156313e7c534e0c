// Shrinks a picture as its rows come (see row_scaler.h): the area each new
// pixel covers is worked out once a side, then every source row is summed
// across and folded into the one or two new rows it lends to.

#include "engine/render/row_scaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace eng {

int scalerByteOrder(unsigned format) {
  if (format == SDL_PIXELFORMAT_RGBA32) return 0;
  if (format == SDL_PIXELFORMAT_BGRA32) return 1;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  if (format == SDL_PIXELFORMAT_XRGB8888) return 1;  // the fourth byte unused
#endif
  return -1;
}

RowScaler::RowScaler(int sw, int sh, int w, int h, bool opaque, unsigned format, bool bgra)
    : sw_(sw), w_(w), h_(h), fx_(double(sw) / w), fy_(double(sh) / h), opaque_(opaque), bgra_(bgra) {
  dst_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  copy_ = sw == w && sh == h;
  if (!dst_ || copy_) return;
  cols_ = spans(sw, w, fx_);
  rows_ = spans(sh, h, fy_);
  line_.resize(size_t(w) * 4);
  row_.resize(size_t(sw) * 4);
  for (auto& a : acc_) a.assign(size_t(w) * 4, 0.0f);
  norm_ = float(1.0 / (fx_ * fy_));
}

RowScaler::~RowScaler() {
  if (dst_) SDL_FreeSurface(dst_);
}

void RowScaler::row(int y, const unsigned char* src) {
  if (copy_) {
    unsigned char* to = static_cast<unsigned char*>(dst_->pixels) + size_t(y) * size_t(dst_->pitch);
    std::memcpy(to, src, size_t(sw_) * 4);
    if (bgra_)
      for (int x = 0; x < sw_; ++x, to += 4) std::swap(to[0], to[2]);
    return;
  }
  if (opaque_)
    across<true>(src);
  else
    across<false>(src);
  // Down: a source row lends to at most two new rows (the picture only
  // shrinks); a new row is done once its last source row has come.
  // The two sums held are those of rows next_ and next_ + 1.
  const int last = std::min(h_ - 1, next_ + 1);
  for (int i = std::max(next_, int(y / fy_) - 1); i <= last; ++i) {
    const Spans& r = rows_;
    const int first = r.first[size_t(i)], n = r.count[size_t(i)];
    if (y < first || y >= first + n) continue;
    addRow(acc_[size_t(i % 2)].data(), line_.data(), r.weights[size_t(r.at[size_t(i)] + y - first)], w_);
  }
  while (next_ < h_ && rows_.first[size_t(next_)] + rows_.count[size_t(next_)] <= y + 1) finish(next_++);
}

SDL_Surface* RowScaler::take() {
  while (!copy_ && next_ < h_) finish(next_++);  // rows the source was short of stay clear
  SDL_Surface* s = dst_;
  dst_ = nullptr;
  return s;
}

RowScaler::Spans RowScaler::spans(int from, int to, double f) {
  Spans out;
  for (int i = 0; i < to; ++i) {
    double a = i * f, b = std::min(double(from), (i + 1) * f);
    int s = int(std::floor(a)), e = std::min(from, int(std::ceil(b)));
    out.first.push_back(s);
    out.count.push_back(e - s);
    out.at.push_back(int(out.weights.size()));
    for (int j = s; j < e; ++j) out.weights.push_back(float(std::min(b, double(j + 1)) - std::max(a, double(j))));
  }
  return out;
}

// The loops below work a pixel (four floats) at a time, which compilers
// turn into vector instructions.
void RowScaler::addRow(float* __restrict to, const float* __restrict from, float weight, int pixels) {
  for (int x = 0; x < pixels; ++x, to += 4, from += 4)
    for (int c = 0; c < 4; ++c) to[c] += from[c] * weight;
}

// Across: premultiplied sums of the columns each new pixel covers.
template <bool kOpaque>
void RowScaler::across(const unsigned char* src) {
  float* __restrict f = row_.data();
  for (int x = 0; x < sw_; ++x, src += 4, f += 4) {
    const float a = kOpaque ? 1.0f : float(src[3]);
    for (int c = 0; c < 3; ++c) f[c] = float(src[c]) * a;
    f[3] = a;
  }
  const float* wts = cols_.weights.data();
  const float* pixels = row_.data();
  float* __restrict o = line_.data();
  for (int x = 0; x < w_; ++x, o += 4) {
    const int n = cols_.count[size_t(x)];
    const float* wx = wts + cols_.at[size_t(x)];
    const float* p = pixels + size_t(cols_.first[size_t(x)]) * 4;
    float sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < n; ++k, p += 4)
      for (int c = 0; c < 4; ++c) sum[c] += p[c] * wx[k];
    for (int c = 0; c < 4; ++c) o[c] = sum[c];
  }
}

void RowScaler::finish(int i) {
  std::vector<float>& acc = acc_[size_t(i % 2)];
  unsigned char* out = static_cast<unsigned char*>(dst_->pixels) + size_t(i) * size_t(dst_->pitch);
  // The sums are never negative: rounding is adding a half.
  auto byte = [](float v) { return (unsigned char)(std::min(int(v + 0.5f), 255)); };
  for (int x = 0; x < w_; ++x) {
    const float* o = &acc[size_t(x) * 4];
    const float a = o[3];
    unsigned char* px = out + x * 4;
    if (a <= 0) {
      px[0] = px[1] = px[2] = px[3] = 0;
      continue;
    }
    const float inv = 1.0f / a;
    px[bgra_ ? 2 : 0] = byte(o[0] * inv);
    px[1] = byte(o[1] * inv);
    px[bgra_ ? 0 : 2] = byte(o[2] * inv);
    px[3] = opaque_ ? 255 : byte(a * norm_);
  }
  std::fill(acc.begin(), acc.end(), 0.0f);
}

}  // namespace eng
