#include "imaging/CIKernel.h"

namespace imaging {

std::vector<CIImagePtr> kernelInputs(std::initializer_list<CIImagePtr> images)
{
    std::vector<CIImagePtr> out;
    out.reserve(images.size());
    for (const CIImagePtr& image : images)
        out.push_back(image ? image : CIImage::emptyImage());
    return out;
}

CIWarpPosition* warpPositions(int count)
{
    // A warp node fills and reads the row between two renders of its input, so one row
    // per thread serves every warp node.
    thread_local std::vector<CIWarpPosition> row;
    if (row.size() < std::size_t(count))
        row.resize(std::size_t(count));
    return row.data();
}

void sampleRow(const CISamplerView& sampler, const CIWarpPosition* positions, int count, CIPixel* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = sampler.sample(positions[i].x, positions[i].y);
}

} // namespace imaging
