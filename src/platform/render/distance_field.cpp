#include "platform/render/distance_field.h"

#include <algorithm>
#include <cmath>

namespace engine::render::detail {
namespace {

// Squared distances to the nearest seed along one row or column (`f`: 0 at seeds, huge
// elsewhere), read at the cells first, first + step, ...: the lower envelope of parabolas, in
// linear time.
void DistanceTransform1d(const float* f, int n, int first, int step, float* out, std::vector<int>& v,
                         std::vector<float>& z) {
    constexpr float kInf = 1e20f;
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        while (s <= z[k]) {
            --k;
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = first, i = 0; q < n; q += step, ++i) {
        while (z[k + 1] < q) ++k;
        out[i] = (q - v[k]) * (q - v[k]) + f[v[k]];
    }
}

}  // namespace

// Down the columns the distance to a seed is plain counting: one pass from the top and one from
// the bottom find the nearest seed of every column for each sampled row at once; only along the
// rows does it take the envelope of parabolas.
std::vector<float> BlockDistance(const std::vector<std::uint8_t>& seed, std::uint8_t wanted, int w, int h, int step) {
    constexpr float kInf = 1e20f;
    constexpr int kNone = 1 << 20;  // farther than any bitmap is tall
    const int bw = w / step, bh = h / step, centre = step / 2;
    std::vector<int> nearest(static_cast<std::size_t>(bh) * w);  // rows to the nearest seed, sampled rows only
    std::vector<int> seen(w, -kNone);                                   // the row of the last seed passed
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            if (seed[y * w + x] == wanted) seen[x] = y;
        if (y % step != centre) continue;
        int* row = &nearest[(y / step) * w];
        for (int x = 0; x < w; ++x) row[x] = y - seen[x];
    }
    std::fill(seen.begin(), seen.end(), kNone + h);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            if (seed[y * w + x] == wanted) seen[x] = y;
        if (y % step != centre) continue;
        int* row = &nearest[(y / step) * w];
        for (int x = 0; x < w; ++x) row[x] = std::min(row[x], seen[x] - y);
    }
    std::vector<float> columns(nearest.size());  // squared distances down the columns
    for (std::size_t i = 0; i < nearest.size(); ++i)
        columns[i] = nearest[i] >= kNone ? kInf : static_cast<float>(nearest[i]) * static_cast<float>(nearest[i]);
    std::vector<float> z(w + 1);
    std::vector<int> v(w);
    std::vector<float> out(static_cast<std::size_t>(bw) * bh);
    for (int r = 0; r < bh; ++r) {
        DistanceTransform1d(&columns[r * w], w, centre, step, &out[r * bw], v, z);
        for (int c = 0; c < bw; ++c) out[r * bw + c] = std::sqrt(out[r * bw + c]);
    }
    return out;
}

}  // namespace engine::render::detail
