#pragma once

// What the filter benchmarks share: the photo-like test picture and the colour kernel that
// passes its pixels through, whose render is the baseline every filter is measured against
// (decoding into the working space and encoding again, which every filter pays).

#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <map>
#include <string>
#include <vector>

namespace filterbench {

// A photo-like opaque picture: smooth gradients with fine detail; `seed` shifts the pattern.
inline QImage makePicture(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y) {
        uchar* p = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            p[4 * x + 0] = uchar((x * 7 + y * 3 + seed) & 255);
            p[4 * x + 1] = uchar((x ^ (y + seed)) & 255);
            p[4 * x + 2] = uchar((x * y / 97 + seed) & 255);
            p[4 * x + 3] = 255;
        }
    }
    return img;
}

inline const CIColorKernel<>& passThroughKernel()
{
    static const CIColorKernel<> kernel("passThrough", [](const CIColorSpan& s, const CINoParams&) {
        forEachPixel(s, [](CIPixel p) { return p; });
    });
    return kernel;
}

// Keeps each run's real time (the median when repetitions are asked for), so that a
// benchmark's main can report ratios of runs measured in the same process.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times.emplace(run.run_name.str(), run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace filterbench
